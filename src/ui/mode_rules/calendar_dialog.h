#pragma once

#include "foundation/month_type.h"
#include "model/calendar.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace zentavo {

class BasicDialogHead;
class InputField;
struct ModeRulesServices;
template <class T> class InputDropdownField;

// Edits one calendar of a mode rule: how it recurs and on which days, its start and optional
// end, its time slots and its title. Save is enabled while the calendar passes the checks; it
// reports the calendar through saved() and closes. Nothing is written to the store.
class CalendarDialog : public QWidget {
    Q_OBJECT

public:
    CalendarDialog(const ModeRulesServices& services, Calendar calendar, QWidget* parent = nullptr);

    const Calendar& calendar() const { return calendar_; }
    const std::optional<QString>& errorText() const { return error_; }
    MonthType selectedMonth() const { return month_; }
    BasicDialogHead* frame() const { return frame_; }

    // Whether the calendar may be returned; shows the first failed check in the error line.
    bool validation();

    // The edits the controls make.
    void setRecurrenceType(std::optional<RecurrenceType> type);
    void setMonth(MonthType month);
    void setStartDate(const Timestamp& date);
    void setEndSwitch(bool on);
    void setEndDate(const Timestamp& date);
    void setTitle(const QString& title);
    // Toggles an entry: removes every equal one, else appends it.
    void onChangedRecurrenceList(const QString& entry);
    // Appends an entry the list does not hold yet.
    void addToRecurrenceList(const QString& entry);
    void addTimeSlot();
    // The picked time of a slot in seconds of the day; the changed slot moves to the end.
    void onChangedTimeSlotStartTime(const CalendarTimeSlot& slot, qint64 seconds);
    void onChangedTimeSlotEndTime(const CalendarTimeSlot& slot, qint64 seconds);
    void removeTimeSlot(const QString& slotId);
    // The date control's automation hook: a date typed "dd/MM/y"; anything else is ignored.
    bool addTypedDate(const QString& text);

    static QString validationText(const Calendar& calendar);

Q_SIGNALS:
    void saved(const Calendar& calendar);

private:
    void edit(const Calendar& calendar);
    void rerender();
    void rebuildRecurrence();
    void rebuildDates();
    void rebuildSlots();
    QWidget* timeBox(const CalendarTimeSlot& slot, bool start);
    QCoro::Task<void> pickTime(CalendarTimeSlot slot, bool start);
    QCoro::Task<void> pickDate();
    void confirmRemoveSlot(const CalendarTimeSlot& slot);
    QString oneOffEntry(const Timestamp& date) const;

    const ModeRulesServices& s_;
    Calendar calendar_;
    std::optional<QString> error_;
    MonthType month_ = MonthType::JANUARY;
    BasicDialogHead* frame_ = nullptr;
    InputDropdownField<RecurrenceType>* recurrence_ = nullptr;
    QWidget* recurrenceBox_ = nullptr;
    QVBoxLayout* recurrenceLayout_ = nullptr;
    QWidget* datesBox_ = nullptr;
    QVBoxLayout* datesLayout_ = nullptr;
    QWidget* slotsBox_ = nullptr;
    QVBoxLayout* slotsLayout_ = nullptr;
    InputField* title_ = nullptr;
    QLabel* errorLabel_ = nullptr;
};

} // namespace zentavo
