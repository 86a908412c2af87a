#pragma once

#include "model/time_slot.h"

#include <QList>
#include <QTime>

#include <optional>

namespace zentavo {

// Where a mode's slots of one weekday lie on a child's day band, in whole minutes: the band
// runs from 06:00 to 24:00 (1080 minutes); slots starting before 06:00 are night slots, counted
// apart and not drawn. Each row of the band is a list of pieces whose widths share the band in
// proportion to their minutes. Pure: the cards' painter draws what this gives.
struct DayBandLayout {
    static constexpr int bandStartMinute = 360;
    static constexpr int dayMinutes = 1440;
    static constexpr int bandMinutes = dayMinutes - bandStartMinute;
    // Slots less than this apart share one label.
    static constexpr qint64 joinGapSeconds = 3600;
    // A label group of this span or more names its slots' count; over it, its two ends.
    static constexpr int wideSpanMinutes = 120;

    // A stretch of a row: free space, or a slot's bar.
    struct Piece {
        int minutes = 0;
        // The slot a bar shows; none for free space.
        std::optional<TimeSlot> slot {};
        bool operator==(const Piece&) const = default;
    };
    // Day slots less than an hour apart, labelled together.
    struct Group {
        int gapBefore = 0;
        int spanMinutes = 0;
        qint64 startSeconds = 0;
        qint64 endSeconds = 0;
        QList<TimeSlot> members; // the group's slots (Qt reserves the plain word)
        bool operator==(const Group&) const = default;
    };
    struct NowMarker {
        int minutesBefore = 0;
        int minutesAfter = 0;
        bool operator==(const NowMarker&) const = default;
    };

    QList<Piece> bars;
    // Free space before each group, then the groups; a trailing gap after them.
    QList<Group> groups;
    int groupsTrailingGap = 0;
    QList<TimeSlot> nightSlots;
    std::optional<NowMarker> now;

    // The layout of a weekday's slots (by start); the now marker only for today between 06:00
    // and midnight. A slot ending before its start (not at midnight) takes no width.
    static DayBandLayout of(const QList<TimeSlot>& daySlots, bool isToday, const QTime& now);
    // The slots with an all-day slot split at 06:00.
    static QList<TimeSlot> splitAllDay(const QList<TimeSlot>& slotList);
    // The end in seconds, midnight as 86400 and an end before the start as the start.
    static qint64 drawnEndSeconds(const TimeSlot& slot);

    bool operator==(const DayBandLayout&) const = default;
};

} // namespace zentavo
