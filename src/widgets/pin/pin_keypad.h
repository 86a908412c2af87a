#pragma once

#include <QList>
#include <QWidget>

namespace zentavo {

class PinKey;

// The PIN pad's keys in three columns: 1 to 9 with their phone letters, then backspace, 0 and
// either an empty place or the OK key. Each key carries its test id ("tid_pin_btn_" and the
// digit, "tid_pin_btn_backspace", "tid_pin_btn_ok").
class PinKeypad : public QWidget {
    Q_OBJECT

public:
    explicit PinKeypad(bool withOkKey, QWidget* parent = nullptr);

    // Digits and backspace on or off; the OK key has its own switch.
    void setKeysEnabled(bool enabled);
    void setOkEnabled(bool enabled);
    PinKey* okKey() const { return ok_; }

Q_SIGNALS:
    void digitPressed(int digit);
    void backspacePressed();
    void okPressed();

private:
    QList<PinKey*> keys_;
    PinKey* ok_ = nullptr;
};

} // namespace zentavo
