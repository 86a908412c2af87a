#pragma once

#include "model/activity.h"
#include "model/calendar_status.h"
#include "model/calendar_time_slot.h"
#include "model/consequences_type.h"
#include "model/mode_rule.h"
#include "model/profile.h"
#include "model/reminder.h"

#include <QCoro/QCoroTask>
#include <QVariantMap>
#include <QWidget>

#include <memory>
#include <optional>

class QVBoxLayout;

namespace zentavo {

class ScheduleDateSection;
struct SchedulesServices;

// When an activity recurs, by when it is due (or when it is open), which reminders the child
// gets and what an overdue occurrence costs: all modes blocked, some modes blocked, or no
// rewards. It edits copies and writes nothing: save hands back the edited activity and the
// consequence rule (none when the consequence needs no rule), and the opener stores them after
// naming the rule and giving it the activity's children.
class ManageActivityScheduleDialog : public QWidget {
    Q_OBJECT

public:
    // Seconds of the day: the slot without a schedule, 00:00 to 22:00.
    static constexpr qint64 defaultEnd = 79200;
    // Where a range starts when it is chosen from a due time.
    static constexpr qint64 rangeStart = 28800;

    ManageActivityScheduleDialog(const SchedulesServices& services, Activity activity,
        std::optional<ModeRule> rule, QWidget* parent = nullptr);
    ~ManageActivityScheduleDialog() override;

    // The named view: {"activity", "modeRule" (absent: none)}; closes with {"activity",
    // "modeRule" (absent: none)} or nothing. Nothing is made without an activity.
    static std::unique_ptr<ManageActivityScheduleDialog> makeNamed(
        const SchedulesServices& services, const QVariantMap& arguments);

    const std::optional<Calendar>& schedule() const;
    ScheduleDateSection* dateSection() const { return date_; }
    const CalendarTimeSlot& timeSlot() const { return slot_; }
    ScheduleTimeType timeType() const { return timeType_; }
    ConsequencesType consequence() const { return consequence_; }
    const QList<Profile>& chosenModes() const { return chosenModes_; }
    const QList<Reminder>& reminders() const { return reminders_; }
    const std::optional<QString>& timeError() const { return timeError_; }
    const std::optional<QString>& consequenceError() const { return consequenceError_; }

    // The edits the controls make.
    void chooseTimeType(ScheduleTimeType type);
    // A picked time of day in seconds.
    void setStartTime(qint64 seconds);
    void setEndTime(qint64 seconds);
    void chooseConsequence(ConsequencesType type);
    void setChosenModes(const QList<Profile>& modes);
    void addReminder(const Reminder& reminder);
    void removeReminder(const Reminder& reminder);
    void resetTime();
    void resetReminders();
    // The save button: checks, then closes with the result.
    void save();

    // The checks, each a message or nothing.
    static std::optional<QString> validateTime(const CalendarTimeSlot& slot);
    static std::optional<QString> validateConcequnces(
        ConsequencesType consequence, const CalendarTimeSlot& slot, const QList<Profile>& chosenModes);

Q_SIGNALS:
    void saved(const zentavo::Activity& activity, const std::optional<zentavo::ModeRule>& rule);
    // Closed or cancelled: the opener keeps what it had.
    void dismissed();

private:
    static CalendarTimeSlot defaultSlot() { return CalendarTimeSlot(std::nullopt, 0, defaultEnd); }
    void setModes(const QList<Profile>& modes);
    void onDateReset();
    void rebuild();
    void rebuildTime();
    void rebuildReminders();
    void close(std::optional<QVariant> result);
    QCoro::Task<void> askReminder();
    ModeRule consequenceRule(const Calendar& schedule) const;

    const SchedulesServices& s_;
    Activity activity_;
    std::optional<ModeRule> rule_;
    CalendarTimeSlot slot_;
    ScheduleTimeType timeType_ = ScheduleTimeType::DUE;
    QList<Reminder> reminders_;
    ConsequencesType consequence_ = ConsequencesType::NONE;
    std::optional<QList<Profile>> modes_;
    QList<Profile> chosenModes_;
    std::optional<QString> timeError_;
    std::optional<QString> consequenceError_;
    ScheduleDateSection* date_ = nullptr;
    QWidget* timeBox_ = nullptr;
    QVBoxLayout* timeLayout_ = nullptr;
    QWidget* reminderBox_ = nullptr;
    QVBoxLayout* reminderLayout_ = nullptr;
};

} // namespace zentavo
