#pragma once

#include <QDateTime>

namespace zentavo {

class Calendar;

// Whether a calendar covers a moment: its date rule first, then its time slots. Stateless;
// one instance is shared by the rule engine, the activity agenda and the reminders.
class CalendarService {
public:
    CalendarService() = default;

    // moment is zone-aware; every date text of it is formed in its own zone.
    bool isMatched(const Calendar& calendar, const QDateTime& moment) const;

private:
    // The date rule alone: the [start, end) window, then the recurrence kind.
    bool dateMatched(const Calendar& calendar, const QDateTime& moment) const;
};

} // namespace zentavo
