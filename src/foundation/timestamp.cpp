/*
 * Converts between milliseconds, date-times and the pair of seconds and nanoseconds, keeping the
 * nanoseconds within 0..999,999,999. Instants before the epoch therefore have negative seconds and
 * a fraction that still counts forward.
 */
#include "foundation/timestamp.h"

#include "foundation/argument_error.h"

#include <QHashFunctions>

namespace zentavo {

namespace {
constexpr qint32 kNanosPerSecond = 1'000'000'000;
constexpr qint32 kNanosPerMilli = 1'000'000;
} // namespace

Timestamp::Timestamp(qint64 seconds, qint32 nanoseconds)
    : seconds_(seconds)
    , nanoseconds_(nanoseconds)
{
    if (nanoseconds < 0 || nanoseconds >= kNanosPerSecond) {
        throw ArgumentError(QStringLiteral("nanoseconds"),
            QStringLiteral("Timestamp nanoseconds out of range: %1").arg(nanoseconds));
    }
}

Timestamp Timestamp::fromMillisecondsSinceEpoch(qint64 milliseconds)
{
    qint64 seconds = milliseconds / 1000;
    qint64 rest = milliseconds % 1000;
    // C++ division truncates towards zero, so a negative remainder borrows one second: -1 ms gives
    // 0 and -1, then -1 s and 999 ms, stored as 999,000,000 ns.
    if (rest < 0) {
        rest += 1000;
        --seconds;
    }
    return Timestamp(seconds, static_cast<qint32>(rest) * kNanosPerMilli);
}

Timestamp Timestamp::fromDateTime(const QDateTime& dateTime)
{
    if (!dateTime.isValid()) {
        throw ArgumentError(QStringLiteral("dateTime"), QStringLiteral("Invalid date-time"));
    }
    return fromMillisecondsSinceEpoch(dateTime.toMSecsSinceEpoch());
}

qint64 Timestamp::toMillisecondsSinceEpoch() const
{
    // Since the nanoseconds are never negative, cutting them to milliseconds rounds down before
    // the epoch too: -1 s and 999,999,999 ns give -1 ms.
    return seconds_ * 1000 + nanoseconds_ / kNanosPerMilli;
}

QDateTime Timestamp::toDateTime() const
{
    return QDateTime::fromMSecsSinceEpoch(toMillisecondsSinceEpoch(), Qt::UTC);
}

QString Timestamp::toString() const
{
    return QStringLiteral("Timestamp(seconds=%1, nanoseconds=%2)").arg(seconds_).arg(nanoseconds_);
}

size_t Timestamp::hash(size_t seed) const
{
    return qHashMulti(seed, seconds_, nanoseconds_);
}

} // namespace zentavo
