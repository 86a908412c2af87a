#pragma once

#include "foundation/document_map.h"
#include "foundation/timestamp.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <utility>

namespace zentavo {

// A window within a calendar's day in seconds since midnight; the end is exclusive and 0 or
// 86400 is midnight. 0 to 0 is the whole day, 0 to an end a due time, anything else a range.
class CalendarTimeSlot {
public:
    struct Changes {
        std::optional<std::optional<QString>> id {};
        std::optional<qint64> startTime {};
        std::optional<qint64> endTime {};
    };

    CalendarTimeSlot(std::optional<QString> id, qint64 startTime, qint64 endTime);
    static CalendarTimeSlot instance(qint64 endTime = 0);

    const std::optional<QString>& id() const { return id_; }
    qint64 startTime() const { return startTime_; }
    qint64 endTime() const { return endTime_; }

    // Nothing (logged) when "startTime" or "endTime" is not a whole number or "id" no text.
    static std::optional<CalendarTimeSlot> fromDocumentSnapshot(const DocumentMap& map);
    DocumentMap forRequest() const;
    DocumentMap toJson() const { return forRequest(); }
    CalendarTimeSlot copyWith(Changes changes) const;

    bool isAllDay() const { return startTime_ == 0 && endTime_ == 0; }
    bool hasMidnightEnd() const { return endTime_ == 0 || endTime_ == 86400; }
    // Whether two slots of different calendars clash; an end of 0 is open.
    bool clashesWith(const CalendarTimeSlot& other) const;

    QString prettyTitle(const Timestamp& timestamp) const;
    QString activityDueTitle(const Timestamp& timestamp) const;
    QString activityTimeDescription(
        const Timestamp& timestamp, bool becomesOverdue = false, bool isRepeating = false) const;
    // (not yet overdue, seconds from the moment's hour and minute to the end).
    std::pair<bool, qint64> getTimeLeft(const QDateTime& moment) const;
    // "HH:mm" on a 24-hour clock (86400 gives "00:00").
    static QString to24StringFormat(qint64 secondOfDay);

    QString toString() const;
    bool operator==(const CalendarTimeSlot&) const = default;

private:
    std::optional<QString> id_;
    qint64 startTime_;
    qint64 endTime_;
};

} // namespace zentavo
