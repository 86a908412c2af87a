/*
 * Reads, writes, prints and hashes one day's time allowance. Reader and writer share the key
 * constants below, so a renamed key changes both together.
 */
#include "model/day.h"

#include "foundation/document_cast.h"

#include <QHashFunctions>

namespace zentavo {

namespace {
const QString kLimit = QStringLiteral("limitSeconds");
const QString kMax = QStringLiteral("maxSeconds");
const QString kWarning = QStringLiteral("warningSeconds");

// The fallback stands in only for an absent or null entry. A stored 0 is kept: a "maxSeconds" of 0
// reads 0, not 86400.
qint64 wholeOr(const DocumentMap& map, const QString& key, qint64 fallback)
{
    return fromDocumentValue<std::optional<qint64>>(map.find(key), key).value_or(fallback);
}
} // namespace

Day::Day(qint64 limitSeconds, qint64 maxSeconds, qint64 warningSeconds)
    : limitSeconds_(limitSeconds)
    , maxSeconds_(maxSeconds)
    , warningSeconds_(warningSeconds)
{
}

Day Day::fromJson(const DocumentMap& map)
{
    return Day(wholeOr(map, kLimit, 0), wholeOr(map, kMax, 86400), wholeOr(map, kWarning, 0));
}

DocumentMap Day::forRequest() const
{
    return DocumentMap { { kLimit, limitSeconds_ }, { kMax, maxSeconds_ }, { kWarning, warningSeconds_ } };
}

QString Day::toString() const
{
    return QStringLiteral("Day{limitSeconds: %1, maxSeconds: %2, warningSeconds: %3}")
        .arg(limitSeconds_)
        .arg(maxSeconds_)
        .arg(warningSeconds_);
}

// Covers the same three values that operator== compares, so equal days hash alike under the same
// seed, as QHash and QSet require.
size_t qHash(const Day& day, size_t seed)
{
    return qHashMulti(seed, day.limitSeconds(), day.maxSeconds(), day.warningSeconds());
}

} // namespace zentavo
