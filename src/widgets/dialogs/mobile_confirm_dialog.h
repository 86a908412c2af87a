#pragma once

#include "widgets/dialogs/confirm_dialog_submit_type.h"
#include "widgets/dialogs/dialog_countdown.h"
#include "widgets/state/async_action.h"

#include <QCoro/QCoroTask>
#include <QIcon>
#include <QWidget>
#include <optional>
#include <utility>

class QLabel;

namespace zentavo {

class ProgressButton;

// The standard confirmation, 400 wide. Its result: true from the confirm button, false from
// cancel, none from the close button. Waiting submit types hold the confirm button disabled,
// with the seconds left in its label, until the countdown ends.
class MobileConfirmDialog : public QWidget {
    Q_OBJECT

public:
    struct SubmitButton {
        QString label {};
        ButtonStylePair style {};
        std::optional<QIcon> icon {};
    };

    struct Params {
        QString title {};
        std::optional<QString> message {};
        std::optional<ConfirmDialogSubmitType> submitType {};
        int seconds = 10;
        bool showCancel = true;
        bool showClose = true;
        // Run by confirm before the dialog closes; a failure leaves the dialog open.
        AsyncAction onSubmit {};
        std::optional<SubmitButton> submitButton {};
        std::optional<std::pair<QString, ButtonStylePair>> cancelButton {};
        std::optional<QString> cancelText {};
        QString submitTestId = QStringLiteral("tid_dialog_submit");
        std::optional<QString> messageStyle {};
    };

    explicit MobileConfirmDialog(Params params, QWidget* parent = nullptr);

    ProgressButton* confirmButton() const { return confirm_; }
    ProgressButton* cancelButton() const { return cancel_; }
    int remaining() const { return countdown_.remaining(); }
    bool isHeld() const;

    // Opens `dialog` in a popup a barrier tap does not close and waits for its result; then
    // runs onConfirm for true and onCancel (when given) for anything else, and waits for it.
    // Gives whether the result was true.
    static QCoro::Task<bool> showConfirmDialog(
        QWidget* context, MobileConfirmDialog* dialog, AsyncAction onConfirm, AsyncAction onCancel = {});

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void rerender();
    QCoro::Task<Outcome<void>> submit();

    Params params_;
    ConfirmSubmitLook look_;
    ProgressButton* confirm_ = nullptr;
    ProgressButton* cancel_ = nullptr;
    DialogCountdown countdown_;
    bool started_ = false;
};

} // namespace zentavo
