#pragma once

#include "foundation/document_map.h"
#include "foundation/recurrence_type.h"
#include "foundation/timestamp.h"
#include "model/calendar_status.h"
#include "model/calendar_time_slot.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace zentavo {

// When something applies: a date window, a recurrence kind with its entries, a repeat
// interval and windows within the day. Shared by mode rules, activities, templates and
// recurring transactions.
class Calendar {
public:
    struct Fields {
        std::optional<QString> id {};
        std::optional<QString> title {};
        Timestamp startDate {};
        std::optional<Timestamp> endDate {};
        QList<CalendarTimeSlot> timeSlots {};
        RecurrenceType recurrenceType = RecurrenceType::DAILY;
        QStringList recurrenceList {};
        qint64 repeatInterval = 1;

        bool operator==(const Fields&) const = default;
    };

    struct Changes {
        std::optional<std::optional<QString>> id {};
        std::optional<std::optional<QString>> title {};
        std::optional<Timestamp> startDate {};
        // A replacement that may itself be empty, so a copy can clear the end.
        std::optional<std::optional<Timestamp>> endDate {};
        std::optional<QList<CalendarTimeSlot>> timeSlots {};
        std::optional<RecurrenceType> recurrenceType {};
        std::optional<QStringList> recurrenceList {};
        std::optional<qint64> repeatInterval {};
    };

    explicit Calendar(Fields fields);

    // Named starts, each with one all-day slot. `now` is the corrected current time.
    static Calendar instance(RecurrenceType recurrenceType, const Timestamp& now);
    static Calendar instanceNone(const Timestamp& date);
    static Calendar instanceOneOff(const Timestamp& date);
    static Calendar instanceWeekdays(const Timestamp& startDate);
    static Calendar instanceWeekend(const Timestamp& startDate);
    static Calendar instanceDaily(
        const Timestamp& startDate, std::optional<Timestamp> endDate = std::nullopt);

    const Fields& fields() const { return f_; }
    const std::optional<QString>& id() const { return f_.id; }
    const Timestamp& startDate() const { return f_.startDate; }
    const std::optional<Timestamp>& endDate() const { return f_.endDate; }
    const QList<CalendarTimeSlot>& timeSlots() const { return f_.timeSlots; }
    RecurrenceType recurrenceType() const { return f_.recurrenceType; }
    const QStringList& recurrenceList() const { return f_.recurrenceList; }
    qint64 repeatInterval() const { return f_.repeatInterval; }
    bool isDated() const;

    // Nothing (logged) for a calendar that cannot be read; slots that cannot be read are
    // dropped. A "repeatInterval" below 1 reads 1.
    static std::optional<Calendar> fromDocumentSnapshot(const DocumentMap& map);
    // Absent or null: empty. Unreadable calendars are dropped; a value that is not a list is
    // a TypeError for the owner's reader.
    static QList<Calendar> fromDocumentSnapshotAsList(const DocumentValue* value);
    DocumentMap forRequest() const;
    DocumentMap toJson() const { return forRequest(); }
    Calendar copyWith(Changes changes) const;

    // By kind: DAILY, WEEKEND, WEEKDAYS, WEEKLY, MONTHLY, ANNUALLY, NONE, ONE_OFF.
    int compareTo(const Calendar& other) const;
    static int kindRank(RecurrenceType type);
    bool isTimeSlotsMatched(const QDateTime& moment) const;
    CalendarStatus getStatus(const Timestamp& timestamp) const;
    // The end plus 7 days; for a dated kind without end, the latest entry plus 7 days;
    // nothing otherwise (a dated calendar without entries included).
    std::optional<Timestamp> getTtl() const;
    bool overlap(const Calendar& other) const;
    // The calendars the mode-rule editor refuses as clashing; a calendar may appear twice.
    static QList<Calendar> overlapCalendars(const QList<Calendar>& calendars);
    QString prettyTitle(const Timestamp& timestamp, bool showTimeslots = true) const;

    QString toString() const;
    bool operator==(const Calendar&) const = default;

private:
    Fields f_;
};

} // namespace zentavo
