/*
 * Turns calendar states and schedule time kinds into the keys of their localized titles, and those
 * keys into text.
 */
#include "model/calendar_status.h"

namespace zentavo {

LocKey titleKey(CalendarStatus status)
{
    return LocKey(QStringLiteral("calendar_status"), valueName(status));
}

QString title(CalendarStatus status)
{
    return titleKey(status).text();
}

LocKey titleKey(ScheduleTimeType type)
{
    // The order must match ScheduleTimeType, since the enum's index picks the key.
    static const char* const keys[] { "due_time", "time_range_title", "no_due_time" };
    return LocKey(QStringLiteral("calendar_timeslot_dialog"), QString::fromLatin1(keys[enumIndex(type)]));
}

QString title(ScheduleTimeType type)
{
    return titleKey(type).text();
}

} // namespace zentavo
