#pragma once

#include <QString>
#include <QtGlobal>

namespace zentavo {

// A signed number of seconds taken apart for the duration formats. Years (of 365 days),
// months (of 30 days), days and hours are totals of the magnitude, not remainders; minutes
// and seconds are remainders.
class ParsedTime {
public:
    explicit ParsedTime(qint64 seconds);

    const QString& sign() const { return sign_; }
    qint64 years() const { return years_; }
    qint64 months() const { return months_; }
    qint64 days() const { return days_; }
    qint64 hours() const { return hours_; }
    qint64 minutes() const { return minutes_; }
    qint64 seconds() const { return seconds_; }
    // Hours and minutes with a leading "0" when 9 or less.
    QString hoursZero() const;
    QString minutesZero() const;

private:
    QString sign_;
    qint64 years_ = 0;
    qint64 months_ = 0;
    qint64 days_ = 0;
    qint64 hours_ = 0;
    qint64 minutes_ = 0;
    qint64 seconds_ = 0;
};

} // namespace zentavo
