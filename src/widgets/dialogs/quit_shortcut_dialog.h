#pragma once

#include <QWidget>

class QLabel;

namespace zentavo {

class InputField;
class TextButtonT;
struct PinServices;

// The way out of the program that support staff give on request: the day's quit code, asked
// for when the host reports the quit shortcut. A right code reports valid() and the dialog
// stays open (the forced exit ends the program); a wrong one clears the field for the next
// try without a word. While the lock-out the code shares with the unlock PIN runs, it says
// how long to wait. Its texts are literals.
class QuitShortcutDialog : public QWidget {
    Q_OBJECT

public:
    static constexpr int maxCodeLength = 10;

    explicit QuitShortcutDialog(const PinServices* services = nullptr, QWidget* parent = nullptr);

    void validateAndAct();

    InputField* field() const { return field_; }
    TextButtonT* quitButton() const { return quit_; }
    // The lock-out line under the field (hidden while none runs).
    QLabel* lockoutLabel() const { return lockout_; }

Q_SIGNALS:
    // The day's quit code was typed.
    void valid();

protected:
    void showEvent(QShowEvent* event) override;

private:
    const PinServices& services_;
    InputField* field_ = nullptr;
    TextButtonT* quit_ = nullptr;
    QLabel* lockout_ = nullptr;
};

} // namespace zentavo
