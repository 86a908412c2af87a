#pragma once

#include "foundation/document_map.h"
#include "foundation/timestamp.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace zentavo {

// One weekly window of a mode: the weekdays ("mon" … "sun") and local times of day
// "HH:mm:ss"; an end of "00:00:00" is midnight at the end of the day, and "00:00:00" to
// "00:00:00" is the all-day slot.
class TimeSlot {
public:
    struct Changes {
        std::optional<QStringList> days {};
        std::optional<QString> endTime {};
        std::optional<QString> name {};
        std::optional<QString> startTime {};
    };

    TimeSlot() = default;
    TimeSlot(QStringList days, QString endTime, QString name, QString startTime);

    const QStringList& days() const { return days_; }
    const QString& endTime() const { return endTime_; }
    const QString& name() const { return name_; }
    const QString& startTime() const { return startTime_; }

    // All four keys are required; the times must read "HH:mm:ss" with hours 0-23 and minutes
    // and seconds 0-59 (TypeError otherwise).
    static TimeSlot fromJson(const DocumentMap& map);
    DocumentMap forRequest() const;
    DocumentMap toJson() const { return forRequest(); }
    TimeSlot copyWith(Changes changes) const;

    // "mon" for Monday … "sun" for Sunday of the date-time as given.
    static QString weekDayKey(const QDateTime& dateTime);
    // hour × 3600 + minute × 60 + second of the date-time as given.
    static qint64 secondOfDay(const QDateTime& dateTime);

    qint64 startTimeInSeconds() const;
    qint64 endTimeInSeconds() const;
    // The end with midnight (0) taken as 86400.
    qint64 endTimeInSecondsWithMidnight() const;
    qint64 remainTimeTillEndInSeconds(qint64 secondOfDay) const;
    qint64 remainTimeTillStartInSeconds(qint64 secondOfDay) const;
    bool isAllDay() const;
    // Covers the second: starts at or before it and ends after it.
    bool covers(qint64 secondOfDay) const;
    // The window's hour and minute on the timestamp's local date.
    QDateTime startDateTime(const Timestamp& date) const;
    QDateTime endDateTime(const Timestamp& date) const;
    QString toFriendlyString(const Timestamp& date) const;
    // A shared weekday and windows that touch or overlap, bounds included.
    bool isOverlap(const TimeSlot& other) const;

    QString toString() const;
    bool operator==(const TimeSlot&) const = default;

private:
    QStringList days_ {};
    QString endTime_ = QStringLiteral("00:00:00");
    QString name_ {};
    QString startTime_ = QStringLiteral("00:00:00");
};

size_t qHash(const TimeSlot& slot, size_t seed = 0);

} // namespace zentavo
