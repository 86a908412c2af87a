#pragma once

#include "model/time_slot.h"

#include <QList>
#include <QStringList>

namespace zentavo {

// The slot arithmetic the mode view, the wizard and the time slot dialog share.
class ModeSlots {
public:
    ModeSlots() = delete;

    // "mon" … "sun", Monday first.
    static const QStringList& dayKeys();
    // The slots of some weekdays replaced: each slot loses the given days (the rest kept in
    // their order), slots left without a day are dropped, then `added` is appended.
    static QList<TimeSlot> replaceDays(
        const QList<TimeSlot>& timeSlots, const QStringList& days, const QList<TimeSlot>& added);
    // Overlapping or touching slots joined, by start time; an end of midnight reads as the end
    // of the day (and stays "00:00:00"). A joined slot is named "", the others keep their name.
    static QList<TimeSlot> mergeOverlapping(const QList<TimeSlot>& timeSlots);
};

} // namespace zentavo
