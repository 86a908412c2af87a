#pragma once

#include "foundation/timestamp.h"

#include <QDateTime>
#include <QString>
#include <QTime>

// Times of day (hour and minute).
namespace zentavo::TimeOfDayExtensions {

// This hour and minute on the timestamp's date, in the current zone.
QDateTime toDateTime(const QTime& time, const Timestamp& timestamp);
QString toFriendlyTime(const QTime& time, const Timestamp& timestamp);
// "HH:mm:00".
QString formatWithSeconds(const QTime& time);

} // namespace zentavo::TimeOfDayExtensions
