/*
 * Asks for the unlock PIN and closes its popup with true when it is right. Enter clicks the
 * frame's save button, whose handler runs validatePinCode(); that fetches the stored PIN through
 * record_, has the PIN service compare it and leaves the reason for a refusal in errorText_. Both
 * coroutines can outlive the dialog, so they hold a copy of alive_ and test it after each wait.
 */
#include "widgets/dialogs/unlock_pin_dialog.h"

#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "foundation/string_extensions.h"
#include "foundation/text_input_formatter.h"
#include "foundation/time_service.h"
#include "foundation/validators.h"
#include "services/unlock_pin_code_service.h"
#include "services/wrong_attempt_lockout.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/dialogs/basic_dialog_headless.h"
#include "widgets/dialogs/unlock_pin_record.h"
#include "widgets/fields/input_field.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/pin/pin_services.h"

#include <QVBoxLayout>

namespace zentavo {

namespace {

constexpr int unlockDialogWidth = 400;
constexpr int minPinLength = 4;
// Whole minutes of the lock-out, rounded down: 180000 ms gives 3.
constexpr int lockoutMinutes = static_cast<int>(WrongAttemptLockout::lockoutMs / 60'000);

QString unlockText(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

DocumentMap validateInfo()
{
    return DocumentMap { { QStringLiteral("methodName"), QStringLiteral("_validatePinCode") },
        { QStringLiteral("className"), QStringLiteral("UnlockPinDialog") } };
}

} // namespace

UnlockPinDialog::UnlockPinDialog(const PinServices* services, QWidget* parent)
    : QWidget(parent)
    , services_(PinServices::resolve(services))
{
    setObjectName(QStringLiteral("UnlockPinDialog"));
    const QString pinMessage = unlockText("app_constants", "error_message_pin");
    // Made before the frame, which takes it as its child. The submit handler reads frame_ only
    // when Enter is pressed, by which time it is set.
    field_ = new InputField(InputField::Params {
        .id = QStringLiteral("page_login::set_pin_title"),
        .label = unlockText("page_login", "set_pin_title"),
        .tooltip = unlockText("app_constants", "unlock_tool_tip"),
        .onChanged = [this](const QString&) { setErrorText(std::nullopt); },
        // Enter quits as the button does.
        .onFieldSubmitted = [this](const QString&) { frame_->saveButton()->click(); },
        .obscureText = true,
        .validator = Validators::compose(
            { Validators::required(pinMessage), Validators::minLength(minPinLength, pinMessage) }),
        .autovalidateMode = InputField::AutovalidateMode::onUserInteraction,
        .inputFormatters = { TextInputFormatter(QStringLiteral("[0-9]+")) },
        .maxLength = maxPinLength,
    });
    record_ = new UnlockPinRecord(services_, this);
    frame_ = new BasicDialogHeadless(BasicDialogHeadless::Params {
        .title = unlockText("app_constants", "unlock_pin"),
        .child = field_,
        // The field's own checks only guide the typing: Save always asks the PIN service.
        .onSave = [this]() -> QCoro::Task<Outcome<void>> {
            // Success here only ends the save quietly: the dialog is gone, so neither its error
            // text nor its popup may be touched.
            const std::shared_ptr<bool> alive = alive_;
            const bool right = co_await validatePinCode();
            if (!*alive)
                co_return Outcome<void>::success();
            if (!right)
                co_return Error(QStringLiteral("wrong-pin"), errorText_.value_or(QString()));
            BlurredPopup::close(this, QVariant(true));
            co_return Outcome<void>::success();
        },
        .saveText = unlockText("app_constants", "quit").toUpper(),
        .showCancel = true,
        .maxWidth = unlockDialogWidth,
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_);
    // The field and its error line fit without scrolling.
    setFixedWidth(unlockDialogWidth);
    setMinimumHeight(frame_->sizeHint().height() + field_->sizeHint().height() / 2);
}

// The record is a child, deleted by the base class after this body, and its end can resume a
// waiting validatePinCode(). The flag must already be false then, so that the check stops before
// it uses a member.
UnlockPinDialog::~UnlockPinDialog()
{
    *alive_ = false;
}

int UnlockPinDialog::minutesToWait(const QDateTime& thirdWrong, const QDateTime& now)
{
    // With a lock-out of 3 minutes, 50 seconds are 0 whole minutes and give 3, 130 seconds are 2
    // and give 1, and 185 seconds are 3 and give 1 instead of 0.
    const qint64 minutes = thirdWrong.secsTo(now) / 60;
    if (minutes == lockoutMinutes)
        return 1;
    return static_cast<int>(lockoutMinutes - minutes);
}

// Keeps the text twice: the field shows it, and the save handler reads errorText_ to pass the same
// reason on to the frame.
void UnlockPinDialog::setErrorText(std::optional<QString> text)
{
    errorText_ = std::move(text);
    field_->setErrorText(errorText_);
}

void UnlockPinDialog::warn(const QString& message) const
{
    services_.log.warnN(message, validateInfo());
}

QCoro::Task<bool> UnlockPinDialog::validatePinCode()
{
    const std::shared_ptr<bool> alive = alive_;
    setErrorText(std::nullopt);
    // Taken before the waits, so what is compared is the entry as it stood when the check began.
    const QString typed = field_->text();
    // The outer optional tells whether there was anything to check against, the inner one is the
    // stored PIN itself and goes to the service even when it holds none.
    const std::optional<std::optional<QString>> stored = co_await record_->stored();
    if (!*alive)
        co_return false;
    if (!stored) {
        // The PC's record never came: nothing can be checked, and nothing counts as a guess.
        setErrorText(unlockText("app_constants", "wrong_pin_code"));
        warn(QStringLiteral("PIN not checked: the device record did not arrive"));
        co_return false;
    }
    UnlockPinCodeService& pins = services_.unlockPins;
    const bool matches = co_await pins.compareUnlockPin(typed, *stored);
    if (!*alive)
        co_return false;
    // Looked at after the comparison but before its result, so a right PIN is still refused once
    // the limit is reached, and an entry that reaches it shows the waiting time at once.
    if (pins.wrongAttempts() >= WrongAttemptLockout::maxWrongAttempts) {
        const std::optional<QDateTime> third = pins.lastTimePinEntered();
        // With no time on record for the last entry, the full lock-out is shown.
        const int minutes = third ? minutesToWait(*third, services_.time.dateTimeNow()) : lockoutMinutes;
        setErrorText(StringExtensions::inject(unlockText("app_constants", "try_in_n_minutes"), minutes));
        warn(QStringLiteral("Wrong PIN code. ") + *errorText_);
        co_return false;
    }
    if (matches) {
        warn(QStringLiteral("Valid PIN code"));
        co_return true;
    }
    setErrorText(unlockText("app_constants", "wrong_pin_code"));
    warn(*errorText_);
    co_return false;
}

} // namespace zentavo

#include "moc_unlock_pin_dialog.cpp"
