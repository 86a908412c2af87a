#include "ui/modes/mode_slots.h"

#include <algorithm>

namespace zentavo {

namespace {
// The joined window of two overlapping slots, carrying `days`.
TimeSlot joinedSlot(const QStringList& days, const TimeSlot& first, const TimeSlot& second)
{
    const QString& start
        = first.startTimeInSeconds() < second.startTimeInSeconds() ? first.startTime() : second.startTime();
    const QString& end = first.endTimeInSecondsWithMidnight() > second.endTimeInSecondsWithMidnight()
        ? first.endTime()
        : second.endTime();
    return TimeSlot(days, end, QString(), start);
}
} // namespace

const QStringList& ModeSlots::dayKeys()
{
    static const QStringList keys { QStringLiteral("mon"), QStringLiteral("tue"), QStringLiteral("wed"),
        QStringLiteral("thu"), QStringLiteral("fri"), QStringLiteral("sat"), QStringLiteral("sun") };
    return keys;
}

QList<TimeSlot> ModeSlots::replaceDays(
    const QList<TimeSlot>& timeSlots, const QStringList& days, const QList<TimeSlot>& added)
{
    QList<TimeSlot> result;
    for (const TimeSlot& slot : timeSlots) {
        QStringList remaining;
        for (const QString& day : slot.days()) {
            if (!days.contains(day))
                remaining.append(day);
        }
        if (!remaining.isEmpty())
            result.append(slot.copyWith(TimeSlot::Changes { .days = remaining }));
    }
    result.append(added);
    return result;
}

QList<TimeSlot> ModeSlots::mergeOverlapping(const QList<TimeSlot>& timeSlots)
{
    if (timeSlots.isEmpty())
        return timeSlots;
    QList<TimeSlot> sorted = timeSlots;
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const TimeSlot& a, const TimeSlot& b) { return a.startTimeInSeconds() < b.startTimeInSeconds(); });
    QList<TimeSlot> result;
    TimeSlot current = sorted.first();
    for (qsizetype i = 1; i < sorted.size(); ++i) {
        const TimeSlot& next = sorted.at(i);
        if (current.isOverlap(next)) {
            current = joinedSlot(current.days(), current, next);
            continue;
        }
        if (!result.isEmpty() && result.last().isOverlap(current)) {
            const TimeSlot removed = result.takeLast();
            current = joinedSlot(current.days(), removed, current);
        }
        result.append(current);
        current = next;
    }
    result.append(current);
    return result;
}

} // namespace zentavo
