#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

#include <memory>

class QLabel;

namespace zentavo {

class InputField;
class TextButtonT;
class UnlockPinRecord;
struct PinServices;

// The way out of the program when the host reports the quit shortcut: the quit PIN this PC
// was set up with (its unlock PIN), or the day's one-time quit code that support staff give on
// request, where the build has the code's secret. A right entry reports valid() and the dialog
// stays open (the forced exit ends the program); a refused one clears the field for the next
// try and says why under it: neither the PIN nor the code, the lock-out the entries share with
// the unlock PIN and how long it lasts, or a PIN that could not be checked yet. The entry is
// masked, since it may be the PIN. Its texts are literals.
class QuitShortcutDialog : public QWidget {
    Q_OBJECT

public:
    static constexpr int maxCodeLength = 10;
    static inline const QString title = QStringLiteral("Enter PIN or code");
    static inline const QString titleWithoutCode = QStringLiteral("Enter the quit PIN");
    static inline const QString howToQuit = QStringLiteral(
        "Type the quit PIN this PC was set up with,\nor today's quit code from Zentavo support.");
    static inline const QString howToQuitWithoutCode
        = QStringLiteral("Type the quit PIN this PC was set up with.");
    static inline const QString wrongEntry
        = QStringLiteral("That is neither this PC's quit PIN nor today's quit code.");
    static inline const QString wrongEntryWithoutCode = QStringLiteral("That is not this PC's quit PIN.");
    static inline const QString notChecked
        = QStringLiteral("This PC's quit PIN could not be checked yet. Please try again in a moment.");

    explicit QuitShortcutDialog(const PinServices* services = nullptr, QWidget* parent = nullptr);
    ~QuitShortcutDialog() override;

    // Checks the typed entry; ignored while a check runs.
    QCoro::Task<void> validateAndAct();

    InputField* field() const { return field_; }
    TextButtonT* quitButton() const { return quit_; }
    // The line under the field saying why the last entry was refused (hidden while none was).
    QLabel* messageLabel() const { return message_; }
    QLabel* hintLabel() const { return hint_; }
    bool isChecking() const { return checking_; }

Q_SIGNALS:
    // The PC's quit PIN or the day's quit code was typed.
    void valid();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refuse(const QString& why);

    const PinServices& services_;
    UnlockPinRecord* record_ = nullptr;
    InputField* field_ = nullptr;
    TextButtonT* quit_ = nullptr;
    QLabel* message_ = nullptr;
    QLabel* hint_ = nullptr;
    bool checking_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace zentavo
