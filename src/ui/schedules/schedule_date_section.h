#pragma once

#include "foundation/month_type.h"
#include "model/calendar.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace zentavo {

class TimeService;

// The date part of both schedule dialogs: whether and how the schedule recurs, from and until
// when, on which days, and the date check's message. It edits a copy of the schedule and
// writes nothing; the dialog around it reads schedule() on save. The activity's form says
// "anytime" for no start and explains having no schedule; the transaction's says "instant", and
// its one-off choice keeps the schedule with no date until a start is picked.
class ScheduleDateSection : public QWidget {
    Q_OBJECT

public:
    enum class Use { activity, transaction };

    ScheduleDateSection(
        Use use, const TimeService& time, std::optional<Calendar> schedule, QWidget* parent = nullptr);

    const std::optional<Calendar>& schedule() const { return schedule_; }
    // The recurrence shown: the schedule's, ONE_OFF without one.
    RecurrenceType shownRecurrence() const;
    MonthType month() const { return month_; }
    const std::optional<QString>& error() const { return error_; }
    void setError(std::optional<QString> error);

    // The date check: an end before the start, else an empty list where entries are needed.
    static std::optional<QString> validateDate(const Calendar& schedule);
    // Runs the check on the schedule held and shows its message; true when it passed.
    bool validate();

    // The edits the controls make.
    void chooseRecurrence(RecurrenceType type);
    void pickStartDate(const Timestamp& date);
    void setRepeatInterval(qint64 interval);
    void setEndDate(std::optional<Timestamp> date);
    void setMonth(MonthType month);
    void toggleRecurrenceList(const QString& entry);
    void addToRecurrenceList(const QString& entry);
    void removeFromRecurrenceList(const QString& entry);
    // The date link's automation value: a day written "dd/MM/y"; anything else is ignored.
    bool addTypedDate(const QString& text);
    // The "reset" link: no schedule and no date message.
    void reset();

    // The unit after the repeat interval: "day(s)" for DAILY, "week(s)" for the weekly kinds.
    static QString repeatUnit(RecurrenceType type, qint64 interval);
    // A chip's text: an annual entry "d-M" as "d MMM", a date "dd-MM-yyyy" as "d MMM y", in the
    // program's language; an entry that does not read stays as it is.
    static QString chipText(const QString& entry, bool dated);

Q_SIGNALS:
    // The schedule changed (made, replaced, edited or removed).
    void scheduleChanged();
    // The "reset" link removed the schedule.
    void resetPressed();

private:
    void edit(std::optional<Calendar> schedule);
    void rebuild();
    void addDetails();
    void addRepeatAndEnd();
    QCoro::Task<void> pickAnotherDate();

    Use use_;
    const TimeService& time_;
    std::optional<Calendar> schedule_;
    MonthType month_ = MonthType::JANUARY;
    std::optional<QString> error_;
    QVBoxLayout* column_ = nullptr;
};

} // namespace zentavo
