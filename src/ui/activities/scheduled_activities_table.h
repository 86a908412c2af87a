#pragma once

#include "model/activity.h"
#include "model/calendar_status.h"

#include <QColor>
#include <QString>

#include <optional>

class QWidget;

namespace zentavo {

struct ActivitiesScreenServices;
struct ActivitiesScreenState;
class Timestamp;
template <class T> class AdvancedTableWidget;

// The activities screen's "scheduled" tab: the repeating and one-off schedules with their
// dates, due time, reminders and whether they are planned, active or expired (expired ones
// hidden at first); a tap opens the schedule in the activity editor.
class ScheduledActivitiesTable {
public:
    ScheduledActivitiesTable() = delete;

    static AdvancedTableWidget<Activity>* make(const ActivitiesScreenServices& services,
        const ActivitiesScreenState* state, std::optional<bool> mobileStyle, QWidget* parent);

    // The first calendar's status at `now`; none without a calendar.
    static std::optional<CalendarStatus> statusAt(const Activity& activity, const Timestamp& now);
    // The reminders' titles: all of up to three, else the first three and "...".
    static QString remindersText(const Activity& activity);
    // "from_date" with the start, or "start - end"; empty for a one-off calendar.
    static QString dateRangeText(const Activity& activity);
    static QColor statusColour(CalendarStatus status);
};

} // namespace zentavo
