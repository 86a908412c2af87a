#include "widgets/dialogs/unlock_pin_dialog.h"

#include "foundation/clock_source.h"
#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "foundation/string_extensions.h"
#include "foundation/text_input_formatter.h"
#include "foundation/time_service.h"
#include "foundation/validators.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "model/device.h"
#include "services/unlock_pin_code_service.h"
#include "services/wrong_attempt_lockout.h"
#include "widgets/dialogs/basic_dialog_headless.h"
#include "widgets/fields/input_field.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/pin/pin_services.h"

#include <QVBoxLayout>

#include <coroutine>
#include <utility>

namespace zentavo {

namespace {

constexpr int unlockDialogWidth = 400;
constexpr int minPinLength = 4;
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

bool isRecordOf(const std::optional<Device>& device, const QString& deviceId)
{
    return device && !device->isPlaceholder() && device->id() == deviceId;
}

} // namespace

// The wait for the PC's record: woken by its arrival, by the time limit or by the dialog's end.
struct UnlockPinDialog::RecordWait {
    std::coroutine_handle<> waiter;
    bool done = false;
    TimerHandle limit;

    void wake()
    {
        done = true;
        limit.cancel();
        if (auto handle = std::exchange(waiter, {}))
            handle.resume();
    }

    struct Awaiter {
        RecordWait* wait;
        bool await_ready() const noexcept { return wait->done; }
        void await_suspend(std::coroutine_handle<> handle) noexcept { wait->waiter = handle; }
        void await_resume() const noexcept { }
    };
};

UnlockPinDialog::UnlockPinDialog(const PinServices* services, QWidget* parent)
    : QWidget(parent)
    , services_(PinServices::resolve(services))
{
    setObjectName(QStringLiteral("UnlockPinDialog"));
    const QString pinMessage = unlockText("app_constants", "error_message_pin");
    field_ = new InputField(InputField::Params {
        .id = QStringLiteral("page_login::set_pin_title"),
        .label = unlockText("page_login", "set_pin_title"),
        .tooltip = unlockText("app_constants", "unlock_tool_tip"),
        .onChanged = [this](const QString&) { setErrorText(std::nullopt); },
        .obscureText = true,
        .validator = Validators::compose(
            { Validators::required(pinMessage), Validators::minLength(minPinLength, pinMessage) }),
        .autovalidateMode = InputField::AutovalidateMode::onUserInteraction,
        .inputFormatters = { TextInputFormatter(QStringLiteral("[0-9]+")) },
        .maxLength = maxPinLength,
    });
    frame_ = new BasicDialogHeadless(BasicDialogHeadless::Params {
        .title = unlockText("app_constants", "unlock_pin"),
        .child = field_,
        // The field's own checks only guide the typing: Save always asks the PIN service.
        .onSave = [this]() -> QCoro::Task<Outcome<void>> {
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

UnlockPinDialog::~UnlockPinDialog()
{
    *alive_ = false;
    if (recordWait_)
        recordWait_->wake();
}

int UnlockPinDialog::minutesToWait(const QDateTime& thirdWrong, const QDateTime& now)
{
    const qint64 minutes = thirdWrong.secsTo(now) / 60;
    if (minutes == lockoutMinutes)
        return 1;
    return static_cast<int>(lockoutMinutes - minutes);
}

void UnlockPinDialog::setErrorText(std::optional<QString> text)
{
    errorText_ = std::move(text);
    field_->setErrorText(errorText_);
}

void UnlockPinDialog::warn(const QString& message) const
{
    services_.log.warnN(message, validateInfo());
}

QCoro::Task<std::optional<std::optional<QString>>> UnlockPinDialog::storedUnlockPin()
{
    const std::optional<QString> heldId = services_.holder.deviceId().currentValue();
    if (!heldId || heldId->isEmpty())
        co_return std::optional<QString>();
    ValueStreamController<Device>& selected = services_.hub.streams().selectedDevice;
    if (!isRecordOf(selected.currentValue(), *heldId)) {
        const std::shared_ptr<bool> alive = alive_;
        auto wait = std::make_shared<RecordWait>();
        recordWait_ = wait;
        const QString deviceId = *heldId;
        const auto listener = selected.listen(this, [wait, deviceId](const std::optional<Device>& device) {
            if (!wait->done && isRecordOf(device, deviceId))
                wait->wake();
        });
        wait->limit = ClockSource::singleShot(recordWaitMs, nullptr, [wait] { wait->wake(); });
        co_await RecordWait::Awaiter { wait.get() };
        selected.removeListener(listener);
        if (!*alive)
            co_return std::nullopt;
        recordWait_.reset();
    }
    const std::optional<Device>& device = selected.currentValue();
    if (!isRecordOf(device, *heldId))
        co_return std::nullopt;
    co_return std::optional<QString>(device->unlockPin());
}

QCoro::Task<bool> UnlockPinDialog::validatePinCode()
{
    const std::shared_ptr<bool> alive = alive_;
    setErrorText(std::nullopt);
    const QString typed = field_->text();
    const std::optional<std::optional<QString>> stored = co_await storedUnlockPin();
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
    if (pins.wrongAttempts() >= WrongAttemptLockout::maxWrongAttempts) {
        const std::optional<QDateTime> third = pins.lastTimePinEntered();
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
