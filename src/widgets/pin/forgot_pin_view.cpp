/*
 * Runs a two-step form that mails a one-time code and checks what is typed back. The stored
 * sending record decides the state: start() reads it into codeSent_, limitReached_ and
 * resendSeconds_, and render() turns those into visible widgets, labels and button actions.
 * sendCode() writes the record and calls start() again, tick() counts the resend wait down, and
 * verifyCode() removes the record on a match and emits finished(true). Both coroutines hold a copy
 * of alive_, because the view can be destroyed while they wait.
 */
#include "widgets/pin/forgot_pin_view.h"

#include "foundation/app_shared_preferences.h"
#include "foundation/clock_source.h"
#include "foundation/int_extensions.h"
#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "foundation/pin_verification_code.h"
#include "foundation/string_extensions.h"
#include "foundation/time_service.h"
#include "foundation/toast_type.h"
#include "hub/global_data_holder.h"
#include "services/auth_service.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/fields/input_field.h"
#include "widgets/overlay/toast_presenter.h"
#include "widgets/pin/pin_services.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_icons.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <exception>

namespace zentavo {

namespace {

constexpr int embeddedCodeLength = 4;
constexpr int popupCodeLength = 6;
constexpr qint64 forgotPinSecondMs = 1000;

QString forgotText(const char* key)
{
    return LocKey(QStringLiteral("mobile_pin_verify"), QString::fromLatin1(key)).text();
}

QString forgotPinResendLabel(int seconds)
{
    return StringExtensions::inject(forgotText("resend_code_in"), IntExtensions::formatSecondsToHm(seconds));
}

QString forgotId(const char* key)
{
    return QStringLiteral("mobile_pin_verify::") + QString::fromLatin1(key);
}

QLabel* paragraph(const Theme& theme, Theme::TextRole role)
{
    auto* label = new PlainLabel;
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter);
    label->setFont(theme.font(role));
    return label;
}

} // namespace

// Builds the widgets of both steps at once; render() shows or hides them. start() has to stay
// last, as it ends in render(), which uses the widget pointers without null checks.
ForgotPinView::ForgotPinView(
    QString email, PinViewType viewType, const PinServices* services, QWidget* parent)
    : QWidget(parent)
    , services_(PinServices::resolve(services))
    , email_(std::move(email))
    , viewType_(viewType)
{
    setObjectName(QStringLiteral("ForgotPinView"));
    const Theme theme = baseTheme();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    if (viewType_ == PinViewType::POPUP) {
        auto* row = new QHBoxLayout;
        row->addStretch();
        row->addWidget(new ZtIconButton(ZtIconButton::Params {
            .icon = KitIcons::icon(KitIcons::Kind::Close, theme.colorScheme().onSurface),
            .onPressed = [this] { Q_EMIT finished(false); },
            .id = QStringLiteral("tid_close"),
        }));
        column->addLayout(row);
    }
    title_ = paragraph(theme, Theme::TextRole::headlineSmall);
    title_->setObjectName(QStringLiteral("forgot_pin_title"));
    column->addWidget(title_);
    subtitle_ = paragraph(theme, Theme::TextRole::bodyLarge);
    column->addWidget(subtitle_);

    send_ = new ProgressButton(ProgressButton::Params {
        .id = forgotId("send_verification_code"),
        .onPressedAsync = [this] { return sendCode(); },
        .text = forgotText("send_verification_code"),
    });
    column->addWidget(send_);

    const bool embedded = viewType_ == PinViewType::EMBEDDED;
    codeField_ = new InputField(InputField::Params {
        .id = forgotId("enter_verification_code"),
        .label = forgotText("enter_verification_code"),
        .onChanged = [this](const QString&) { setErrorText(std::nullopt); },
        // Enter checks the code, as the button does (once there is a code to check).
        .onFieldSubmitted =
            [this](const QString&) {
                // verify_ is still null when this handler is made, as the button is built further
                // down. Before a code is sent the button is hidden, and going through click() runs
                // the button's own action.
                if (verify_ && verify_->isVisible() && verify_->isEnabled())
                    verify_->click();
            },
        .maxLength = embedded ? embeddedCodeLength : popupCodeLength,
        // The embedded form lies on the blue page, where the usual red cannot be read.
        .errorColor
        = embedded ? std::optional<QColor>(KitPalette::color(KitPalette::errorOnDark)) : std::nullopt,
        .boldError = embedded,
    });
    QLineEdit* edit = codeField_->lineEdit();
    if (embedded) {
        // The embedded field writes every letter as a capital as it is typed.
        connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
            const QString upper = text.toUpper();
            if (upper == text)
                return;
            // setText() does not emit textEdited, so this handler does not call itself again. It
            // does put the cursor at the end, hence the saved position: typing b after the A of
            // ACD leaves the cursor right behind the new B.
            const int cursor = edit->cursorPosition();
            edit->setText(upper);
            edit->setCursorPosition(cursor);
        });
    } else {
        edit->setInputMethodHints(Qt::ImhPreferUppercase);
    }
    column->addWidget(codeField_);
    verify_ = new ProgressButton(ProgressButton::Params {
        .id = forgotId("verify_code"),
        .onPressedAsync = [this] { return verifyCode(); },
        .text = forgotText("verify_code"),
    });
    column->addWidget(verify_);
    connect(edit, &QLineEdit::textChanged, this, [this] { render(); });

    resendRow_ = new QWidget;
    auto* resendColumn = new QVBoxLayout(resendRow_);
    resendColumn->setContentsMargins(0, 8, 0, 0);
    QLabel* notReceived = paragraph(theme, Theme::TextRole::bodyMedium);
    notReceived->setText(forgotText("didnt_received_code_message"));
    resendColumn->addWidget(notReceived);
    resend_ = new ProgressButton(ProgressButton::Params {
        .id = forgotId("resend_code"),
        .onPressedAsync = [this] { return sendCode(); },
        .styles = ButtonStyles::PRIMARY_OUTLINED(),
        .text = forgotText("resend_code"),
    });
    resendColumn->addWidget(resend_);
    column->addWidget(resendRow_);
    limit_ = paragraph(theme, Theme::TextRole::bodyMedium);
    limit_->setObjectName(QStringLiteral("forgot_pin_limit"));
    limit_->setText(forgotText("limit_reached_message"));
    column->addWidget(limit_);
    column->addStretch();
    start();
}

ForgotPinView::~ForgotPinView()
{
    *alive_ = false;
}

// Runs when the view is built and again after a code was mailed, so it works the state out afresh.
// A record that cannot be read is logged and treated as absent, which leaves the form at its first
// step.
void ForgotPinView::start()
{
    const QDateTime now = services_.time.dateTimeNow();
    std::optional<Tuple3<qint64, QDateTime, QString>> record;
    try {
        record = services_.preferences.getForgotPinEmailSentTimes(email_, now);
    } catch (const std::exception& error) {
        services_.log.warnN(
            QStringLiteral("Unreadable forgot-PIN record: ") + QString::fromUtf8(error.what()));
    }
    // No record counts as zero codes. With maxCodesPerHour at 3, counts 1 and 2 allow another code
    // after a wait, and 3 shows the limit text in place of the resend row.
    const qint64 count = record ? record->first() : 0;
    codeSent_ = count != 0;
    limitReached_ = count >= maxCodesPerHour;
    // An earlier countdown must stop first: after the third code no new one begins, and the old
    // one would go on ticking.
    countdown_.cancel();
    resendSeconds_ = 0;
    if (count == 1 || count == 2) {
        // The shift doubles the wait: one code gives 60 << 0 = 60 s, two give 60 << 1 = 120 s.
        // With two codes, the last sent 90 s ago, the wait is still on, since 90 is less than 120.
        const qint64 waitSeconds = 60LL << (count - 1);
        if (record->second().addSecs(waitSeconds) > now) {
            // Opening the view within the wait starts the full wait again.
            resendSeconds_ = static_cast<int>(waitSeconds);
            countdown_ = ClockSource::periodic(forgotPinSecondMs, this, [this] { tick(); });
        }
    }
    render();
}

void ForgotPinView::tick()
{
    // From 60, the ticks show 59 down to 1; at 0 render() gives the resend button its action back,
    // and the next tick reaches -1 and stops the timer. resendSeconds_ can therefore rest at -1,
    // which is why render() tests for less than 1.
    --resendSeconds_;
    if (resendSeconds_ < 0)
        countdown_.cancel();
    // While the wait runs only the resend button's label changes.
    if (resendSeconds_ >= 1) {
        resend_->setLabel(forgotPinResendLabel(resendSeconds_));
        return;
    }
    render();
}

void ForgotPinView::setErrorText(std::optional<QString> text)
{
    // Kept here as well as in the field, since errorText() and verifyCode() read it back; nullopt
    // clears both.
    errorText_ = std::move(text);
    codeField_->setErrorText(errorText_);
}

void ForgotPinView::setPurpose(Purpose purpose)
{
    purpose_ = purpose;
    render();
}

QString ForgotPinView::title() const
{
    return forgotText(purpose_ == Purpose::firstPin ? "first_pin" : "forgot_pin");
}

void ForgotPinView::render()
{
    title_->setText(title());
    const char* subtitle = codeSent_ ? "forgot_pin_subtitle_sent" : "forgot_pin_subtitle";
    if (purpose_ == Purpose::firstPin)
        subtitle = codeSent_ ? "first_pin_subtitle_sent" : "first_pin_subtitle";
    subtitle_->setText(StringExtensions::inject(forgotText(subtitle), email_));
    send_->setVisible(!codeSent_);
    codeField_->setVisible(codeSent_);
    verify_->setVisible(codeSent_);
    // An empty AsyncAction takes the action away while the field is empty, so no check of an empty
    // code starts.
    verify_->setActions(
        {}, codeField_->text().isEmpty() ? AsyncAction() : AsyncAction([this] { return verifyCode(); }));
    resendRow_->setVisible(codeSent_ && !limitReached_);
    limit_->setVisible(codeSent_ && limitReached_);
    if (resendSeconds_ < 1) {
        resend_->setLabel(forgotText("resend_code"));
        resend_->setActions({}, [this] { return sendCode(); });
    } else {
        resend_->setLabel(forgotPinResendLabel(resendSeconds_));
        resend_->setActions({}, {});
    }
}

// Serves the first sending and the resending alike. The record is written after the mail request
// went through, so a failed sending neither counts towards the hourly limit nor starts a wait.
QCoro::Task<Outcome<void>> ForgotPinView::sendCode()
{
    const std::shared_ptr<bool> alive = alive_;
    const QString numbers = PinVerificationCode::generate();
    const QString accountId = services_.holder.accountId().currentValue().value_or(QString());
    QString email = email_;
    const std::optional<QString> failure
        = co_await services_.auth.sendPinVerificationCode(std::move(email), accountId, numbers);
    // The view may have been deleted during the wait; alive is a local copy, so it can be read
    // when the members cannot.
    if (!*alive)
        co_return Outcome<void>::success();
    if (failure) {
        ToastPresenter::showTopStyledToast(
            ToastPresenter::Options { .text = *failure, .type = ToastType::ERROR });
        co_return Error(QStringLiteral("not-sent"), *failure);
    }
    // Only a digest of the letters the mail carries is kept.
    const QDateTime sentAt = services_.time.dateTimeNow();
    const QString letters = PinVerificationCode::letters(numbers);
    const bool stored = co_await services_.preferences.setForgotPinEmailSentTimes(email_, sentAt, letters);
    if (!*alive)
        co_return Outcome<void>::success();
    if (!stored)
        services_.log.warnN(QStringLiteral("The forgot-PIN record did not reach the file"));
    start();
    co_return Outcome<void>::success();
}

QCoro::Task<Outcome<void>> ForgotPinView::verifyCode()
{
    const std::shared_ptr<bool> alive = alive_;
    const QString typed = codeField_->text();
    const QDateTime now = services_.time.dateTimeNow();
    const bool matches = co_await services_.preferences.matchesForgotPinCode(email_, now, typed);
    if (!*alive)
        co_return Outcome<void>::success();
    if (!matches) {
        // Has to come before the return below, which reads the text out of errorText_.
        setErrorText(forgotText("invalid_code"));
        co_return Error(QStringLiteral("invalid-code"), *errorText_);
    }
    // With the record gone, the next form starts at the sending step again. The signal comes last,
    // as its receiver may take the view down; no member is used after it.
    services_.preferences.removeForgotPinEmailSentTimes(email_);
    Q_EMIT finished(true);
    co_return Outcome<void>::success();
}

} // namespace zentavo

#include "moc_forgot_pin_view.cpp"
