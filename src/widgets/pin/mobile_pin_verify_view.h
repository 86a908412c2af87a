#pragma once

#include "foundation/outcome.h"
#include "foundation/timer_handle.h"
#include "model/avatar.h"
#include "widgets/pin/pin_view_type.h"

#include <QCoro/QCoroTask>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QStackedWidget;

namespace zentavo {

class ForgotPinView;
class PinBoxes;
class PinKeypad;
class ProgressButton;
class TextButtonT;
class WarningLabel;
struct PinServices;

// The one control through which a PIN is typed anywhere in the program. With stored PINs it
// verifies (a child's or a parent's PIN, the parents' PINs before a child opens the device
// settings, the PIN of the automatic lock); without any it creates a new PIN typed twice.
//
// Wrong PINs are counted in the PC's one record (PinWrongAttemptRecord), shared by every pad:
// the 4th wrong PIN locks all pads for 60 s, each further one for 60 s more, and from the 5th
// the parents are alerted. Only a right PIN (or a verified mailed code) removes the record. A
// parent can reset a forgotten PIN by a mailed code, also while locked out; a child can pass
// with a parent's PIN instead. The pad keeps the keyboard through every step.
class MobilePinVerifyView : public QWidget {
    Q_OBJECT

public:
    // Saves a newly created PIN; the pop-up closes with true only when it succeeded.
    using PinCreated = std::function<QCoro::Task<Outcome<void>>(QString pin)>;

    struct Params {
        // The stored forms that are accepted; none puts the pad in create mode.
        QStringList pins {};
        // Who is at the keyboard; named in the parents' alert.
        std::optional<Avatar> currentAvatar {};
        // Whose PIN is asked; sets the title and decides the two links.
        std::optional<Avatar> avatar {};
        PinViewType viewType = PinViewType::POPUP;
        PinCreated onPinCreated {};
        // After a right PIN (or a parent's bypass), instead of closing with true.
        std::function<void()> onSuccess {};
        // The embedded form's answer to a verified forgot-PIN code.
        std::function<void()> onPinReset {};
        // The pad's object name ("pin_creation", "pin_validation").
        std::optional<QString> key {};
    };

    static constexpr int maxDigits = 6;
    static constexpr int minDigits = 4;
    // Wrong PINs allowed before the lock-out starts; from alertFrom on the parents hear of it.
    static constexpr int freeWrongAttempts = 3;
    static constexpr int alertFrom = 5;

    explicit MobilePinVerifyView(
        Params params, const PinServices* services = nullptr, QWidget* parent = nullptr);
    ~MobilePinVerifyView() override;

    // What a person does.
    void enterDigit(int digit);
    void backspace();
    void ok();

    int typedCount() const { return static_cast<int>(digits_.size()); }
    bool isLocked() const { return locked_; }
    int lockSeconds() const { return lockSeconds_; }
    int wrongAttempts() const { return wrongAttempts_; }
    bool isCreateMode() const { return params_.pins.isEmpty(); }
    bool isConfirmStep() const { return firstEntry_.has_value(); }
    bool isBusy() const { return busy_; }
    bool isForgotPinShown() const { return forgotPin_ != nullptr; }
    std::optional<QString> errorText() const { return errorText_; }
    QString title() const;
    // The warning beside the boxes: the lock-out while locked, else the error text.
    std::optional<QString> warning() const;
    ForgotPinView* forgotPinView() const { return forgotPin_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildPad();
    void render();
    void restoreFromRecord();
    void lockFor(int seconds);
    void tick();
    QCoro::Task<void> verify();
    QCoro::Task<void> create();
    void wrongPin();
    // Takes the keyboard back after a step (a wrong PIN, the confirmation's turn).
    void keepKeyboard();
    void alertParents();
    void succeed();
    void closeWith(bool result);
    std::optional<QString> avatarEmail() const;
    bool showsForgotLink() const;
    bool showsBypassLink() const;
    void openForgotPin();
    void forgotPinFinished(bool accepted);
    QCoro::Task<void> bypassWithParentPin();
    QCoro::Task<void> createAfterReset();

    Params params_;
    const PinServices& services_;
    QString digits_;
    std::optional<QString> firstEntry_;
    std::optional<QString> errorText_;
    int wrongAttempts_ = 0;
    bool locked_ = false;
    int lockSeconds_ = 0;
    TimerHandle countdown_;
    bool busy_ = false;
    bool writingRecord_ = false;

    QStackedWidget* stack_ = nullptr;
    QLabel* title_ = nullptr;
    PinBoxes* boxes_ = nullptr;
    WarningLabel* warning_ = nullptr;
    PinKeypad* keypad_ = nullptr;
    TextButtonT* forgotLink_ = nullptr;
    TextButtonT* bypassLink_ = nullptr;
    ProgressButton* next_ = nullptr;
    ForgotPinView* forgotPin_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace zentavo
