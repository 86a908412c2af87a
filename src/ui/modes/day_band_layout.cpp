/*
 * Turns one weekday's slots into the rows drawn on the band, walking them once for the bars and
 * once for the label groups. All-day slots are split first, so that their early half lands among
 * the night slots and the rest stays on the band. Both walks take the slots in the order given and
 * measure ends with drawnEndSeconds, so bars and labels rest on the same minutes.
 */
#include "ui/modes/day_band_layout.h"

namespace zentavo {

namespace {
constexpr qint64 bandStartSeconds = qint64(DayBandLayout::bandStartMinute) * 60;

int minuteOf(qint64 seconds)
{
    return int(seconds / 60);
}
} // namespace

qint64 DayBandLayout::drawnEndSeconds(const TimeSlot& slot)
{
    // For a slot from 22:00 to 07:00 the end, 25200, lies before the start, 79200, so 79200 comes
    // back and its bar is 0 minutes wide.
    return std::max(slot.endTimeInSecondsWithMidnight(), slot.startTimeInSeconds());
}

QList<TimeSlot> DayBandLayout::splitAllDay(const QList<TimeSlot>& slotList)
{
    const QString sixAm = QStringLiteral("06:00:00");
    const QString midnight = QStringLiteral("00:00:00");
    QList<TimeSlot> split;
    for (const TimeSlot& slot : slotList) {
        if (!slot.isAllDay()) {
            split.append(slot);
            continue;
        }
        split.append(slot.copyWith({ .endTime = sixAm }));
        split.append(slot.copyWith({ .endTime = midnight, .startTime = sixAm }));
    }
    return split;
}

DayBandLayout DayBandLayout::of(const QList<TimeSlot>& daySlots, bool isToday, const QTime& now)
{
    DayBandLayout layout;
    QList<TimeSlot> day;
    for (const TimeSlot& slot : splitAllDay(daySlots)) {
        if (slot.startTimeInSeconds() < bandStartSeconds)
            layout.nightSlots.append(slot);
        else
            day.append(slot);
    }

    int previousEnd = bandStartMinute;
    for (const TimeSlot& slot : day) {
        const int start = minuteOf(slot.startTimeInSeconds());
        const int end = minuteOf(drawnEndSeconds(slot));
        // Slots 07:00-08:00 and 08:30-10:00 give 60 free, 60 bar, 30 free and 90 bar; the trailing
        // piece below adds 840, which makes 1080.
        if (start - previousEnd > 0)
            layout.bars.append(Piece { .minutes = start - previousEnd });
        layout.bars.append(Piece { .minutes = end - start, .slot = slot });
        previousEnd = end;
    }
    // Tests the raw end, where midnight is 0 rather than 86400. Such a slot reaches the band's
    // right edge, so no trailing space follows.
    const bool endsAtMidnight = !day.isEmpty() && day.last().endTimeInSeconds() == 0;
    if (!day.isEmpty() && !endsAtMidnight)
        layout.bars.append(Piece { .minutes = dayMinutes - minuteOf(drawnEndSeconds(day.last())) });

    qint64 lastAddedEnd = 0;
    for (const TimeSlot& slot : day) {
        const qint64 start = slot.startTimeInSeconds();
        // With the same two slots, 30600 - 28800 = 1800 is under 3600, so they share a group; a
        // gap of exactly 3600 starts a new one.
        if (!layout.groups.isEmpty() && start - lastAddedEnd < joinGapSeconds) {
            Group& group = layout.groups.last();
            group.members.append(slot);
            // A slot that starts later may still end earlier than one already in the group, so the
            // end never moves back.
            group.endSeconds = std::max(group.endSeconds, drawnEndSeconds(slot));
        } else {
            layout.groups.append(
                Group { .startSeconds = start, .endSeconds = drawnEndSeconds(slot), .members = { slot } });
        }
        lastAddedEnd = drawnEndSeconds(slot);
    }
    int previousGroupEnd = bandStartMinute;
    for (Group& group : layout.groups) {
        const int start = minuteOf(group.startSeconds);
        const int end = minuteOf(group.endSeconds);
        group.gapBefore = std::max(0, start - previousGroupEnd);
        group.spanMinutes = end - start;
        previousGroupEnd = end;
    }
    if (!day.isEmpty() && !endsAtMidnight)
        layout.groupsTrailingGap = dayMinutes - minuteOf(drawnEndSeconds(day.last()));

    if (isToday && now.hour() >= 6) {
        const int minute = now.hour() * 60 + now.minute();
        layout.now
            = NowMarker { .minutesBefore = minute - bandStartMinute, .minutesAfter = dayMinutes - minute };
    }
    return layout;
}

} // namespace zentavo
