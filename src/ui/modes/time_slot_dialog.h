#pragma once

#include "model/time_slot.h"
#include "ui/modes/availability.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class QVBoxLayout;

namespace zentavo {

class BasicDialogHeadless;
class DayButtonGrid;
class FormContainer;
class TimeService;

// Edits the time slots of one weekday of a mode and applies them to the chosen weekdays: time
// ranges or the whole day, the days picked in the order of their taps. Save (offered while a
// day is chosen, and only when every end lies after its start or at midnight) gives every slot
// the chosen days, joins overlapping ones and reports them through saved() before closing.
// Writes nothing.
class TimeSlotDialog : public QWidget {
    Q_OBJECT

public:
    TimeSlotDialog(
        const TimeService& time, QList<TimeSlot> timeSlots, const QString& day, QWidget* parent = nullptr);

    const QList<TimeSlot>& timeSlots() const { return timeSlots_; }
    const QStringList& days() const { return days_; }
    Availability availability() const { return availability_; }
    BasicDialogHeadless* frame() const { return frame_; }

    // The end field's check: an end that is not midnight must lie after the start.
    static std::optional<QString> endTimeError(const TimeSlot& slot, const QTime& end);

Q_SIGNALS:
    // The chosen days and the slots for them.
    void saved(const QStringList& days, const QList<TimeSlot>& timeSlots);

private:
    void setAvailability(Availability availability);
    void toggleDay(const QString& day);
    void rebuild();

    const TimeService& time_;
    QList<TimeSlot> timeSlots_;
    QStringList days_;
    Availability availability_;
    BasicDialogHeadless* frame_ = nullptr;
    FormContainer* form_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    DayButtonGrid* dayButtons_ = nullptr;
};

} // namespace zentavo
