#pragma once

#include "foundation/timestamp.h"

#include <QDateTime>

// Plain date-times (any QDateTime, not yet seen in the current zone).
namespace zentavo::DateTimeExtensions {

// Millisecond precision.
Timestamp toTimestamp(const QDateTime& dateTime);
// Midnight of the date-time seen in the current zone (the date-time itself while the current
// zone is UTC).
QDateTime toDayStart(const QDateTime& dateTime);

} // namespace zentavo::DateTimeExtensions
