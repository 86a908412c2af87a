/*
 * Drives a PIN pad, embedded in a page or as a pop-up card, that either checks a typed PIN against
 * stored ones or has a new one entered twice. Keypad, keyboard and Next feed enterDigit(),
 * backspace() and ok(); ok() starts verify() or create(), and render() redraws the pad from its
 * fields. Wrong PINs go into a record shared by the pads, which carries the attempt count and the
 * lock-out. The forgot-PIN form and a second pad for a parent's PIN are two further ways to
 * succeed(). Coroutines check alive_ after a wait, as the pad may be gone by then.
 */
#include "widgets/pin/mobile_pin_verify_view.h"

#include "foundation/app_shared_preferences.h"
#include "foundation/clock_source.h"
#include "foundation/int_extensions.h"
#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "foundation/string_extensions.h"
#include "foundation/time_service.h"
#include "foundation/toast_type.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "model/notification_status.h"
#include "model/user.h"
#include "services/notification_service.h"
#include "services/user_service.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/text_button_t.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/navigation/navigator.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/overlay/toast_presenter.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/pin/forgot_pin_view.h"
#include "widgets/pin/pin_boxes.h"
#include "widgets/pin/pin_keypad.h"
#include "widgets/pin/pin_pad_accessible.h"
#include "widgets/pin/pin_services.h"
#include "widgets/pin/pin_wrong_attempt_record.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/warning_label.h"
#include "widgets/theme/kit_icons.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QTextDocument>
#include <QVBoxLayout>

namespace zentavo {

namespace {

constexpr qint64 pinPadSecondMs = 1000;
constexpr int popupWidth = 380;
constexpr double popupRadius = 16;

QString pinText(const char* key)
{
    return LocKey(QStringLiteral("mobile_pin_verify"), QString::fromLatin1(key)).text();
}

QString pinViewGlobalText(const char* key)
{
    return LocKey(QStringLiteral("global"), QString::fromLatin1(key)).text();
}

// The digit a key press stands for: the digit keys of the main block and of the number pad;
// none for anything else (letters, shifted digits, other keys).
std::optional<int> digitOf(const QKeyEvent* event)
{
    const int key = event->key();
    if (key < Qt::Key_0 || key > Qt::Key_9)
        return std::nullopt;
    // Number pad digits arrive with the same key codes plus a keypad modifier, which this test
    // lets through. Combinations with Ctrl, Alt or Meta are not taken as typing. Key_7 minus Key_0
    // gives 7.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return std::nullopt;
    return key - Qt::Key_0;
}

} // namespace

// buildPad() comes before restoreFromRecord(), which ends in render() and needs the widgets. The
// pad also becomes page 0 of the stack, the page forgotPinFinished() returns to. Restoring here
// brings back a lock-out still running from an earlier pad.
MobilePinVerifyView::MobilePinVerifyView(Params params, const PinServices* services, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , services_(PinServices::resolve(services))
{
    setObjectName(params_.key.value_or(QStringLiteral("MobilePinVerifyView")));
    setFocusPolicy(Qt::StrongFocus);
    PinPadAccessible::install();
    stack_ = new QStackedWidget;
    stack_->addWidget(buildPad());
    auto* layout = new QVBoxLayout(this);
    if (params_.viewType == PinViewType::POPUP) {
        // Its card is drawn by paintEvent, whatever name a caller gives the pad.
        setFixedWidth(popupWidth);
        layout->setContentsMargins(20, 16, 20, 20);
    } else {
        layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(stack_);
    restoreFromRecord();
    // Every pad of the PC follows the one record, whichever pad wrote it.
    connect(&PinWrongAttemptRecord::instance(), &PinWrongAttemptRecord::changed, this, [this] {
        // The pad's own writes are skipped: verify(), wrongPin() and forgotPinFinished() set their
        // fields themselves and would otherwise be interrupted by a restore halfway through.
        if (!writingRecord_)
            restoreFromRecord();
    });
    render();
}

MobilePinVerifyView::~MobilePinVerifyView()
{
    *alive_ = false;
    digits_.clear();
    firstEntry_.reset();
}

QWidget* MobilePinVerifyView::buildPad()
{
    const Theme theme = baseTheme();
    const bool popup = params_.viewType == PinViewType::POPUP;
    auto* pad = new QWidget;
    auto* column = new QVBoxLayout(pad);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    title_ = new PlainLabel;
    title_->setObjectName(QStringLiteral("pin_title"));
    title_->setWordWrap(true);
    if (popup) {
        title_->setFont(theme.font(Theme::TextRole::titleLarge));
        title_->setAlignment(Qt::AlignCenter);
        auto* header = new QHBoxLayout;
        header->addSpacing(PinBoxes::boxSize + 16);
        header->addWidget(title_, 1);
        header->addWidget(new ZtIconButton(ZtIconButton::Params {
            .icon = KitIcons::icon(KitIcons::Kind::Close, theme.colorScheme().onSurface),
            .onPressed = [this] { closeWith(false); },
            .id = QStringLiteral("tid_close"),
        }));
        column->addLayout(header);
    } else {
        title_->setFont(theme.font(Theme::TextRole::headlineSmall));
        // Centred over the boxes and keys as in the pop-up; its colour is the page's text
        // colour, so the pad reads on the page it is placed in.
        title_->setAlignment(Qt::AlignCenter);
        // Two lines at most, cut with an ellipsis in render().
        title_->setMaximumHeight(title_->fontMetrics().lineSpacing() * 2 + 4);
        column->addWidget(title_);
    }

    boxes_ = new PinBoxes;
    column->addWidget(boxes_);
    // The embedded pad lies on the blue page, where the usual red cannot be read.
    const QColor warningColour
        = popup ? theme.colorScheme().error : KitPalette::color(KitPalette::errorOnDark);
    warning_ = new WarningLabel(
        QString(), warningColour, std::nullopt, Qt::AlignCenter, QStringLiteral("pin_warning"));
    // Its line keeps its place while empty: the keys under it never move under the pointer
    // when a message comes or goes.
    QSizePolicy warningPolicy = warning_->sizePolicy();
    warningPolicy.setRetainSizeWhenHidden(true);
    warning_->setSizePolicy(warningPolicy);
    // A sample message is set just long enough to measure it: its height becomes the minimum, then
    // the text is emptied again.
    warning_->setText(pinText("incorrect_pin"));
    warning_->setMinimumHeight(warning_->sizeHint().height());
    warning_->setText(QString());
    column->addWidget(warning_);

    keypad_ = new PinKeypad(!popup);
    connect(keypad_, &PinKeypad::digitPressed, this, &MobilePinVerifyView::enterDigit);
    connect(keypad_, &PinKeypad::backspacePressed, this, &MobilePinVerifyView::backspace);
    connect(keypad_, &PinKeypad::okPressed, this, &MobilePinVerifyView::ok);
    column->addWidget(keypad_, 0, Qt::AlignHCenter);

    forgotLink_ = new TextButtonT(
        QStringLiteral("mobile_pin_verify::forgot_pin"), pinText("forgot_pin"), [this] { openForgotPin(); });
    bypassLink_ = new TextButtonT(QStringLiteral("mobile_pin_verify::bypass_with_admin_pin"),
        pinText("bypass_with_admin_pin"), [this] { bypassWithParentPin().then([] {}); });
    column->addWidget(forgotLink_, 0, Qt::AlignHCenter);
    column->addWidget(bypassLink_, 0, Qt::AlignHCenter);
    // The keyboard stays with the pad whatever is clicked: a focused button that turns
    // disabled (Next, once the digits are cleared) would hand it on to the next control. Tab
    // still reaches them, for a person without a mouse.
    forgotLink_->setFocusPolicy(Qt::TabFocus);
    bypassLink_->setFocusPolicy(Qt::TabFocus);

    if (popup) {
        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(8);
        auto* cancel = new ProgressButton(ProgressButton::Params {
            .id = QStringLiteral("global::cancel"),
            .onPressed = [this] { closeWith(false); },
            .styles = ButtonStyles::SECONDARY(),
            .text = pinViewGlobalText("cancel"),
        });
        cancel->setFocusPolicy(Qt::TabFocus);
        buttons->addWidget(cancel);
        // Built for the pop-up alone; an embedded pad has no Next button, so render() tests next_
        // before using it.
        next_ = new ProgressButton(ProgressButton::Params {
            .id = QStringLiteral("global::tid_next"),
            .onPressed = [this] { ok(); },
            .text = pinViewGlobalText("tid_next"),
        });
        next_->setFocusPolicy(Qt::TabFocus);
        buttons->addWidget(next_);
        column->addLayout(buttons);
    }
    // Room to spare goes below the pad, not into the warning.
    column->addStretch(1);
    return pad;
}

QString MobilePinVerifyView::title() const
{
    // An avatar comes first: with one set, the title asks for that person's PIN whatever the mode.
    // The no-break space turns a name such as Little Bear into one unbroken word, so wrapping does
    // not split it.
    if (params_.avatar) {
        // The name keeps to one line.
        QString name = params_.avatar->name();
        name.replace(QLatin1Char(' '), QChar(0x00A0));
        return StringExtensions::inject(
            LocKey(QStringLiteral("page_splash"), QStringLiteral("enter_pin_for")).text(), name);
    }
    if (!isCreateMode())
        return pinViewGlobalText("help_enter_parent_pin");
    return pinText(firstEntry_ ? "confirm_new_pin" : "enter_new_pin");
}

std::optional<QString> MobilePinVerifyView::warning() const
{
    if (locked_)
        return StringExtensions::inject(
            pinText("wrong_pin_delay_message_desktop"), IntExtensions::formatSecondsToHm(lockSeconds_));
    return errorText_;
}

// Looks the address up in the current user list by the avatar's user id. A list without a value,
// an unknown user or an empty address all give nullopt, and the forgot-PIN link then stays hidden.
std::optional<QString> MobilePinVerifyView::avatarEmail() const
{
    if (!params_.avatar)
        return std::nullopt;
    const std::optional<QList<User>>& users = services_.hub.streams().listOfUsers.currentValue();
    if (!users)
        return std::nullopt;
    for (const User& user : *users) {
        if (user.id() == params_.avatar->userId() && user.email() && !user.email()->isEmpty())
            return user.email();
    }
    return std::nullopt;
}

bool MobilePinVerifyView::showsForgotLink() const
{
    // Also while locked out: a parent who forgot the PIN needs the mailed code most then.
    return params_.avatar && params_.avatar->isAdmin() && avatarEmail() && !isCreateMode();
}

bool MobilePinVerifyView::showsBypassLink() const
{
    // Without stored parent PINs the second pad would have nothing to match, so the link is
    // hidden. Unlike the forgot-PIN link it also goes away during a lock-out.
    return params_.avatar && !params_.avatar->isAdmin() && !isCreateMode() && !locked_
        && !services_.hub.adminPins().isEmpty();
}

void MobilePinVerifyView::render()
{
    const QString text = title();
    if (params_.viewType == PinViewType::EMBEDDED) {
        // A tooltip guesses at rich text: the name goes in escaped.
        title_->setToolTip(Qt::convertFromPlainText(text, Qt::WhiteSpaceNoWrap));
        // Before the first layout the label's width says little, so at least 280 is assumed. Two
        // lines of 280 give 560, less one average character to allow for the break between the
        // lines.
        const int width = std::max(title_->width(), 280);
        const QString twoLines = title_->fontMetrics().elidedText(
            text, Qt::ElideRight, width * 2 - title_->fontMetrics().averageCharWidth());
        title_->setText(twoLines);
    } else {
        title_->setText(text);
    }
    // While confirming, as many boxes are asked for as the first entry had digits: if that was
    // six, two digits typed now give setState(2, 6). Typing more than expected raises the second
    // number along with the first.
    const int expected = firstEntry_ ? static_cast<int>(firstEntry_->size()) : minDigits;
    boxes_->setState(typedCount(), std::max(typedCount(), expected));
    const std::optional<QString> shown = warning();
    warning_->setText(shown.value_or(QString()));
    warning_->setVisible(shown.has_value());
    const bool keysOn = !locked_ && !busy_;
    keypad_->setKeysEnabled(keysOn);
    const bool okOn = keysOn && typedCount() >= minDigits;
    keypad_->setOkEnabled(okOn);
    if (next_)
        next_->setActions(okOn ? std::function<void()>([this] { ok(); }) : std::function<void()>(), {});
    forgotLink_->setVisible(showsForgotLink());
    bypassLink_->setVisible(showsBypassLink());
}

void MobilePinVerifyView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The pad handles key presses itself, so it needs the focus as soon as it shows; the
    // forgot-PIN form has its own input field and is left alone.
    if (!forgotPin_)
        setFocus(Qt::OtherFocusReason);
}

void MobilePinVerifyView::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (params_.viewType != PinViewType::POPUP)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(baseTheme().colorScheme().surface);
    painter.drawRoundedRect(QRectF(rect()), popupRadius, popupRadius);
}

void MobilePinVerifyView::keyPressEvent(QKeyEvent* event)
{
    // The form is a descendant of this widget, so keys it ignores arrive here. Without this exit
    // they would be entered into the pad hidden behind it.
    if (forgotPin_) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Backspace:
        backspace();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (typedCount() >= minDigits)
            ok();
        return;
    default:
        break;
    }
    if (const std::optional<int> digit = digitOf(event)) {
        enterDigit(*digit);
        return;
    }
    QWidget::keyPressEvent(event);
}

void MobilePinVerifyView::enterDigit(int digit)
{
    // Keypad and keyboard both come through here, so the limits are tested in one place. A digit
    // outside 0 to 9 would turn into some other character in the line that appends it.
    if (locked_ || busy_ || typedCount() >= maxDigits || digit < 0 || digit > 9)
        return;
    errorText_.reset();
    digits_.append(QChar(u'0' + digit));
    render();
}

void MobilePinVerifyView::backspace()
{
    if (busy_ || digits_.isEmpty())
        return;
    digits_.chop(1);
    render();
}

void MobilePinVerifyView::ok()
{
    if (busy_ || locked_ || typedCount() < minDigits)
        return;
    if (isCreateMode())
        create().then([] {});
    else
        verify().then([] {});
}

QCoro::Task<void> MobilePinVerifyView::verify()
{
    const std::shared_ptr<bool> alive = alive_;
    // The digits leave the field before the wait, so the boxes empty at once, and busy_ keeps new
    // input out until the answer is in.
    busy_ = true;
    QString typed = std::exchange(digits_, QString());
    render();
    // The stored forms side by side on the worker pool; the answer comes at the first match.
    const bool matched = co_await User::verifyAnyPin(typed, params_.pins);
    if (!*alive)
        co_return;
    typed.clear();
    busy_ = false;
    if (matched) {
        writingRecord_ = true;
        PinWrongAttemptRecord::instance().remove(services_.preferences);
        writingRecord_ = false;
        wrongAttempts_ = 0;
        succeed();
        co_return;
    }
    wrongPin();
}

void MobilePinVerifyView::wrongPin()
{
    errorText_ = pinText("incorrect_pin");
    ++wrongAttempts_;
    // Up to freeWrongAttempts this is zero or less and nothing is locked. The first wrong PIN
    // beyond it gives 1 and so 60 s, the next gives 2 and 120 s.
    const int over = wrongAttempts_ - freeWrongAttempts;
    const QDateTime now = services_.time.dateTimeNow();
    // Written for the free attempts too, so that the count carries over to other pads. Their end
    // time is not later than now, so restoreFromRecord() takes over the count without starting a
    // lock-out.
    writingRecord_ = true;
    PinWrongAttemptRecord::instance().write(services_.preferences,
        PinWrongAttemptRecord::Entry { now.addSecs(qint64(over) * 60), wrongAttempts_ });
    writingRecord_ = false;
    if (over > 0)
        lockFor(over * 60);
    if (wrongAttempts_ >= alertFrom)
        alertParents();
    render();
    keepKeyboard();
}

void MobilePinVerifyView::keepKeyboard()
{
    // Disabling the button just used can move the focus away, so the pad takes it back. A hidden
    // pad, or one showing the forgot-PIN form, leaves the focus where it is.
    if (!forgotPin_ && isVisible())
        setFocus(Qt::OtherFocusReason);
}

void MobilePinVerifyView::alertParents()
{
    const std::optional<QString> deviceId = services_.holder.deviceId().currentValue();
    if (!deviceId || deviceId->isEmpty())
        return;
    // The attempt is put down to the current avatar, unless there is none or it is the one whose
    // PIN is being tried; the text then says Somebody.
    const bool sameAvatar
        = params_.currentAvatar && params_.avatar && params_.currentAvatar->id() == params_.avatar->id();
    const QString who
        = params_.currentAvatar && !sameAvatar ? params_.currentAvatar->name() : QStringLiteral("Somebody");
    const QString whose = params_.avatar ? params_.avatar->name() : QStringLiteral("unknown");
    const QString message = StringExtensions::inject(
        StringExtensions::inject(pinText("wrong_pin_code_attempt_message"), who), whose);
    NotificationService::Request request;
    request.status = NotificationStatus::ASAP;
    // Not awaited: the pad goes on whatever becomes of the alert.
    services_.notifications.sendNotification(deviceId, message, request).then([](const Outcome<void>&) {});
}

// Brings the pad in line with the stored record, at construction and when another pad changes it.
// No record means there are no wrong attempts to count, so a lock-out running here ends as well.
void MobilePinVerifyView::restoreFromRecord()
{
    const std::optional<PinWrongAttemptRecord::Entry> record
        = PinWrongAttemptRecord::instance().read(services_.preferences, services_.log);
    if (!record) {
        wrongAttempts_ = 0;
        if (locked_) {
            locked_ = false;
            countdown_.cancel();
        }
        render();
        return;
    }
    // The count goes on from the record whether or not a lock-out is running.
    wrongAttempts_ = std::max(0, record->attemptCount);
    const qint64 leftMs = services_.time.dateTimeNow().msecsTo(record->lockedUntil);
    // The division drops the part second: 59500 ms left become 59. Less than a second gives 0,
    // which still locks the pad until the next tick.
    if (leftMs > 0)
        lockFor(static_cast<int>(leftMs / pinPadSecondMs));
    render();
}

// Leaves the redraw to its callers, wrongPin() and restoreFromRecord(), which both call render()
// afterwards. Digits typed so far are dropped, so entry starts empty after the lock-out.
void MobilePinVerifyView::lockFor(int seconds)
{
    locked_ = true;
    lockSeconds_ = seconds;
    digits_.clear();
    countdown_ = ClockSource::periodic(pinPadSecondMs, this, [this] { tick(); });
}

void MobilePinVerifyView::tick()
{
    --lockSeconds_;
    // The lock-out ends below 0, not at 0, so the message shows zero for one tick: lockFor(60)
    // unlocks on tick 61.
    if (lockSeconds_ < 0) {
        countdown_.cancel();
        locked_ = false;
        lockSeconds_ = 0;
        // The wrong PIN before the lock-out is old news once it has run out.
        errorText_.reset();
    }
    render();
}

// Runs once per entry: the first call stores the digits and returns, the second compares them with
// the new ones. firstEntry_ alone marks which half is under way, and title() and render() read it
// too.
QCoro::Task<void> MobilePinVerifyView::create()
{
    if (!firstEntry_) {
        firstEntry_ = std::exchange(digits_, QString());
        render();
        keepKeyboard();
        co_return;
    }
    QString pin = std::exchange(digits_, QString());
    // A mismatch drops the first entry as well, so both have to be typed again.
    if (pin != *firstEntry_) {
        firstEntry_.reset();
        render();
        keepKeyboard();
        ToastPresenter::showTopStyledToast(
            ToastPresenter::Options { .text = pinText("confirm_pin_wrong"), .type = ToastType::ERROR });
        co_return;
    }
    if (params_.onPinCreated) {
        const std::shared_ptr<bool> alive = alive_;
        busy_ = true;
        render();
        const Outcome<void> saved = co_await params_.onPinCreated(pin);
        if (!*alive)
            co_return;
        busy_ = false;
        // firstEntry_ stays set on this path, so the pad goes back to the confirming half and not
        // to the start.
        if (!saved.ok()) {
            // The saver said why; the confirmation can be typed again.
            render();
            keepKeyboard();
            co_return;
        }
    }
    firstEntry_.reset();
    render();
    if (params_.viewType == PinViewType::POPUP)
        closeWith(true);
}

void MobilePinVerifyView::succeed()
{
    // The redraw comes before the callback, as the callback may remove the pad; nothing is touched
    // after it. Without a callback the pad closes itself.
    if (params_.onSuccess) {
        render();
        params_.onSuccess();
        return;
    }
    closeWith(true);
}

// A pad in a popup closes through that popup; otherwise the navigator pops it. Cancelling hands
// the popup nullopt and the navigator an invalid QVariant, so true is the one value that means
// success.
void MobilePinVerifyView::closeWith(bool result)
{
    countdown_.cancel();
    const QVariant value = result ? QVariant(true) : QVariant();
    if (BlurredPopup::close(this, result ? std::optional<QVariant>(value) : std::nullopt))
        return;
    if (Navigator* navigator = Navigator::of(this))
        navigator->pop(value);
}

void MobilePinVerifyView::openForgotPin()
{
    if (forgotPin_)
        return;
    forgotPin_ = new ForgotPinView(avatarEmail().value_or(QString()), params_.viewType, &services_);
    connect(forgotPin_, &ForgotPinView::finished, this, &MobilePinVerifyView::forgotPinFinished);
    stack_->addWidget(forgotPin_);
    stack_->setCurrentWidget(forgotPin_);
}

void MobilePinVerifyView::forgotPinFinished(bool accepted)
{
    if (forgotPin_) {
        stack_->removeWidget(forgotPin_);
        // This slot runs inside a signal of the form itself, so the form must not be deleted on
        // the spot; deleteLater() leaves that to the event loop.
        forgotPin_->deleteLater();
        forgotPin_ = nullptr;
    }
    stack_->setCurrentIndex(0);
    setFocus(Qt::OtherFocusReason);
    if (accepted) {
        // The mailed code proved who it is: the wrong PINs before it no longer count.
        writingRecord_ = true;
        PinWrongAttemptRecord::instance().remove(services_.preferences);
        writingRecord_ = false;
        wrongAttempts_ = 0;
        if (locked_) {
            locked_ = false;
            lockSeconds_ = 0;
            countdown_.cancel();
        }
        errorText_.reset();
    }
    render();
    if (!accepted)
        return;
    // An embedded pad leaves what follows to its owner through onPinReset; the pop-up asks for the
    // new PIN itself.
    if (params_.viewType == PinViewType::EMBEDDED) {
        if (params_.onPinReset)
            params_.onPinReset();
        return;
    }
    createAfterReset().then([] {});
}

QCoro::Task<void> MobilePinVerifyView::createAfterReset()
{
    const std::shared_ptr<bool> alive = alive_;
    const PinServices* services = &services_;
    const QString userId = params_.avatar ? params_.avatar->userId() : QString();
    // The save handler captures the services and the user id instead of this, so saving does not
    // depend on the pad that opened the new one.
    auto* pad = new MobilePinVerifyView(
        Params {
            .viewType = PinViewType::POPUP,
            .onPinCreated = [services, userId](QString pin) -> QCoro::Task<Outcome<void>> {
                // Captures live in the lambda object, not in the coroutine's frame, and that
                // object may go away with the new pad during a wait. The local copies stay valid
                // until the coroutine ends.
                const PinServices& s = *services;
                const QString user = userId;
                // Starts out as a failure, so a missing user id takes the same path as a failed
                // write.
                Outcome<void> saved
                    = Error(QStringLiteral("no-user"), QStringLiteral("No user to keep the PIN"));
                if (!user.isEmpty()) {
                    // Only the salted digest is stored.
                    const std::optional<QString> stored = co_await User::encode(std::move(pin));
                    const DocumentMap fields { { QStringLiteral("pin"), stored.value_or(QString()) } };
                    QCoro::Task<Outcome<void>> write = s.users.update(user, fields);
                    saved = co_await std::move(write);
                }
                if (saved.ok()) {
                    ToastPresenter::showTopStyledToast(ToastPresenter::Options {
                        .text = pinText("new_pin_set"), .type = ToastType::SUCCESS });
                } else {
                    s.log.warnN(QStringLiteral("New PIN not saved: ") + saved.error().message());
                    ToastPresenter::showTopStyledToast(ToastPresenter::Options {
                        .text = pinText("new_pin_not_saved"), .type = ToastType::ERROR });
                }
                co_return saved;
            },
        },
        services);
    const std::optional<QVariant> created = co_await WidgetExtension::showInPopup(this, pad);
    if (!*alive)
        co_return;
    if (created && created->toBool())
        succeed();
}

// The second pad checks against the parents' PINs and has no avatar, so it shows neither link. It
// writes the same record, which this pad follows, so wrong tries there count here too. A match
// there makes this pad succeed, as if its own PIN had been typed; closing the popup gives no value
// and leaves this pad open.
QCoro::Task<void> MobilePinVerifyView::bypassWithParentPin()
{
    const std::shared_ptr<bool> alive = alive_;
    auto* pad = new MobilePinVerifyView(
        Params {
            .pins = services_.hub.adminPins(),
            .currentAvatar = params_.currentAvatar,
            .viewType = PinViewType::POPUP,
        },
        &services_);
    const std::optional<QVariant> passed = co_await WidgetExtension::showInPopup(this, pad);
    if (!*alive)
        co_return;
    if (passed && passed->toBool())
        succeed();
}

} // namespace zentavo

#include "moc_mobile_pin_verify_view.cpp"
