/*
 * Turns a pair of exchange rates into a document map and back. Both directions share the same two
 * key constants, so a rate is read under the key it was written with.
 */
#include "model/rate_options.h"

#include "foundation/document_cast.h"

namespace zentavo {

namespace {
const QString kGemsIntoOneMoney = QStringLiteral("gemsIntoOneMoney");
const QString kTokensIntoOneGem = QStringLiteral("tokensIntoOneGem");
} // namespace

RateOptions::RateOptions(qint64 gemsIntoOneMoney, qint64 tokensIntoOneGem)
    : gemsIntoOneMoney_(gemsIntoOneMoney)
    , tokensIntoOneGem_(tokensIntoOneGem)
{
}

RateOptions RateOptions::fromJson(const DocumentMap& map)
{
    // There is no default here: a missing rate reaches fromDocumentValue as a failed find and ends
    // in a TypeError.
    return RateOptions(fromDocumentValue<qint64>(map.find(kGemsIntoOneMoney), kGemsIntoOneMoney),
        fromDocumentValue<qint64>(map.find(kTokensIntoOneGem), kTokensIntoOneGem));
}

DocumentMap RateOptions::toJson() const
{
    return DocumentMap { { kGemsIntoOneMoney, gemsIntoOneMoney_ }, { kTokensIntoOneGem, tokensIntoOneGem_ } };
}

RateOptions RateOptions::copyWith(Changes changes) const
{
    // Only presence counts, so a given 0 replaces the current rate. From 10 and 5, a change of
    // tokensIntoOneGem to 8 gives 10 and 8.
    return RateOptions(changes.gemsIntoOneMoney.value_or(gemsIntoOneMoney_),
        changes.tokensIntoOneGem.value_or(tokensIntoOneGem_));
}

QString RateOptions::toString() const
{
    return QStringLiteral("RateOptions{gemsIntoOneMoney: %1, tokensIntoOneGem: %2}")
        .arg(gemsIntoOneMoney_)
        .arg(tokensIntoOneGem_);
}

} // namespace zentavo
