#pragma once

#include "foundation/timestamp.h"

#include <QDateTime>

#include <chrono>
#include <optional>

// Cloud timestamps, compared and shifted at millisecond precision.
namespace zentavo::TimestampExtensions {

// The instant in the current zone.
QDateTime toDateTime(const Timestamp& timestamp);
bool isBefore(const Timestamp& timestamp, const Timestamp& other);
bool isAfter(const Timestamp& timestamp, const Timestamp& other);
Timestamp add(const Timestamp& timestamp, std::chrono::milliseconds duration);
Timestamp subtract(const Timestamp& timestamp, std::chrono::milliseconds duration);
// Less than secondsThreshold apart; false without the other.
bool isRecent(
    const Timestamp& timestamp, const std::optional<Timestamp>& other, double secondsThreshold = 120);
// Midnight, in the current zone, of the timestamp's date there.
Timestamp toDayStart(const Timestamp& timestamp);

} // namespace zentavo::TimestampExtensions
