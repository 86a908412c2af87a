#pragma once

#include "widgets/fields/input_field.h"

#include <QCoro/QCoroTask>
#include <QWidget>

namespace zentavo {

// The base of the fields that show a value in a read-only text field and open a picker when it
// is tapped (value, date, date-time, time and duration fields): one picker at a time, and
// nothing of the field touched once it is gone while its picker was open. From the keyboard,
// Enter or Space on the focused field opens the picker too, and a digit typed there opens it
// and goes on into it (the time pickers take typed digits), so nothing typed is lost.
class PickerField : public QWidget {
    Q_OBJECT

public:
    InputField* inputField() const { return field_; }
    // What a tap does: opens the picker unless one is open.
    void open();
    bool isPicking() const { return picking_; }

protected:
    explicit PickerField(QWidget* parent = nullptr);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Lays out the read-only field, with a pointing cursor, whose tap opens the picker.
    void setField(InputField::Params params);
    // Opens the picker and takes what it gives; must check that the field is still there after
    // each wait.
    virtual QCoro::Task<void> pick() = 0;

private:
    QCoro::Task<void> run();

    InputField* field_ = nullptr;
    bool picking_ = false;
};

} // namespace zentavo
