/*
 * Compares and shifts timestamps by first reducing them to whole milliseconds, and uses the
 * current zone where a calendar date is needed.
 */
#include "foundation/timestamp_extensions.h"

#include "foundation/current_time_zone.h"

#include <cmath>

namespace zentavo::TimestampExtensions {

QDateTime toDateTime(const Timestamp& timestamp)
{
    return CurrentTimeZone::fromMilliseconds(timestamp.toMillisecondsSinceEpoch());
}

bool isBefore(const Timestamp& timestamp, const Timestamp& other)
{
    // Two timestamps within the same millisecond are neither before nor after each other here,
    // although Timestamp's own operators still order them by nanoseconds.
    return timestamp.toMillisecondsSinceEpoch() < other.toMillisecondsSinceEpoch();
}

bool isAfter(const Timestamp& timestamp, const Timestamp& other)
{
    return timestamp.toMillisecondsSinceEpoch() > other.toMillisecondsSinceEpoch();
}

Timestamp add(const Timestamp& timestamp, std::chrono::milliseconds duration)
{
    // The result is rebuilt from milliseconds, so finer digits are lost even when the duration is
    // zero.
    return Timestamp::fromMillisecondsSinceEpoch(timestamp.toMillisecondsSinceEpoch() + duration.count());
}

Timestamp subtract(const Timestamp& timestamp, std::chrono::milliseconds duration)
{
    return Timestamp::fromMillisecondsSinceEpoch(timestamp.toMillisecondsSinceEpoch() - duration.count());
}

bool isRecent(const Timestamp& timestamp, const std::optional<Timestamp>& other, double secondsThreshold)
{
    if (!other)
        return false;
    const double apart = std::abs(
        static_cast<double>(timestamp.toMillisecondsSinceEpoch() - other->toMillisecondsSinceEpoch()));
    // The order of the two does not matter, and the limit itself is excluded: with 120, 119.999 s
    // apart is recent and 120 s is not.
    return apart / 1000.0 < secondsThreshold;
}

Timestamp toDayStart(const Timestamp& timestamp)
{
    const QDateTime local = toDateTime(timestamp);
    return Timestamp::fromMillisecondsSinceEpoch(
        local.date().startOfDay(CurrentTimeZone::zone()).toMSecsSinceEpoch());
}

} // namespace zentavo::TimestampExtensions
