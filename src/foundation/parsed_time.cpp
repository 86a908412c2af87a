/*
 * Splits a duration in seconds into the parts that the duration formats show, working on the
 * magnitude and keeping the sign apart as text.
 */
#include "foundation/parsed_time.h"

#include <cmath>

namespace zentavo {

namespace {

QString zeroPadded(qint64 value)
{
    return value <= 9 ? QLatin1Char('0') + QString::number(value) : QString::number(value);
}

} // namespace

ParsedTime::ParsedTime(qint64 seconds)
{
    // For 90,061 seconds this gives 1 day, 25 hours, 1 minute and 1 second: the hours include the
    // day.
    const double x = std::abs(static_cast<double>(seconds));
    // Zero has an empty sign, as positive durations do.
    sign_ = seconds < 0 ? QStringLiteral("-") : QString();
    years_ = static_cast<qint64>(std::floor(x / 31'536'000.0));
    months_ = static_cast<qint64>(std::floor(std::fmod(x / 2'592'000.0, 2'592'000.0)));
    days_ = static_cast<qint64>(std::floor(std::fmod(x / 86'400.0, 86'400.0)));
    // Total hours: a wrap after 3,600 hours would show 150 days as "00:00".
    hours_ = static_cast<qint64>(std::floor(x / 3'600.0));
    minutes_ = static_cast<qint64>(std::floor(std::fmod(x / 60.0, 60.0)));
    seconds_ = (seconds < 0 ? -seconds : seconds) % 60;
}

QString ParsedTime::hoursZero() const
{
    return zeroPadded(hours_);
}

QString ParsedTime::minutesZero() const
{
    return zeroPadded(minutes_);
}

} // namespace zentavo
