/*
 * Runs creating an account by e-mail or through a browser provider, as a stack of pages that one
 * state value switches. The e-mail route validates the field, awaits the account service, then
 * waits for the account and sends the set-password mail. The provider route opens a browser wait
 * and goes on when a callback delivers a record or an error. Both routes end in the same timed
 * wait, which shows the failed page with a retry if this panel is still shown when the time is up.
 * Work that resumes late checks a shared alive flag before it touches the panel.
 */
#include "ui/auth/sign_up_panel.h"

#include "cloud/auth_error_codes.h"
#include "foundation/clock_source.h"
#include "foundation/firebase_analytics_service.h"
#include "foundation/loc_key.h"
#include "foundation/secure_platform.h"
#include "foundation/toast_type.h"
#include "foundation/validators.h"
#include "services/auth_service.h"
#include "services/uuid_service.h"
#include "ui/auth/auth_services.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/fields/input_field.h"
#include "widgets/layout/horizontal_or_line.h"
#include "widgets/navigation/navigator.h"
#include "widgets/overlay/toast_presenter.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/warning_label.h"
#include "widgets/theme/get_started_styles.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/material_icon_font.h"
#include "widgets/theme/theme.h"
#include "widgets/waiting/spinner_widget.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zentavo {

namespace {

constexpr int panelSpinnerSize = 50;
constexpr int narrowButtonWidth = 240;
constexpr int providerHeight = 48;
constexpr int errorIconSize = 48;
// Written as alpha, red, green, blue: FF is fully opaque, then F8, 29 and 0D give 248, 41 and 13.
// It is read back with fromRgba, which keeps the alpha byte.
constexpr QRgb errorRed = 0xFFF8290D;

QString _loc(const char* key, const char* page = "page_login")
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

// Joins page and key with a double colon, so "page_login" and "hint_email_text" give
// "page_login::hint_email_text".
QString panelTestId(const char* page, const char* key)
{
    return QString::fromLatin1(page) + QStringLiteral("::") + QString::fromLatin1(key);
}

// The label is returned without a parent; the layout it is added to hands it to the page. The ink
// is set through the palette, from the theme's onPrimary colour.
QLabel* whiteText(const QString& text, Theme::TextRole role)
{
    const Theme theme = baseTheme();
    auto* label = new PlainLabel(text);
    label->setFont(theme.font(role));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QPalette labelInk = label->palette();
    labelInk.setColor(QPalette::WindowText, theme.colorScheme().onPrimary);
    label->setPalette(labelInk);
    return label;
}

DocumentMap signUpMethod(const QString& method)
{
    return DocumentMap { { QStringLiteral("sign_up_method"), method } };
}

// Without an analytics instance the event is dropped silently, so callers need no check of their
// own.
void logEvent(GaEvents event, const std::optional<DocumentMap>& parameters = std::nullopt)
{
    if (FirebaseAnalyticsService* analytics = FirebaseAnalyticsService::instance())
        analytics->logEvent(event, parameters);
}

} // namespace

SignUpPanel::SignUpPanel(const AuthServices& services, QWidget* parent)
    : QWidget(parent)
    , services_(services)
{
    setObjectName(QStringLiteral("SignUpPanel"));
    pages_ = new QStackedWidget;
    // The order of these addWidget calls is a contract: setState uses the index of the SignUpState
    // value as the page index. A page added, removed or moved here needs the same change in the
    // enum, or a state shows the wrong page.
    pages_->addWidget(buildIdle());
    pages_->addWidget(buildWaiting("auth_creation_message"));
    auto* cancel = new ProgressButton(ProgressButton::Params {
        .id = QStringLiteral("waiting_browser_login_cancel_btn"),
        .onPressed = [this] { cancelBrowserWait(); },
        .styles = ButtonStyles::SECONDARY(),
        .text = _loc("cancel", "global"),
        .width = narrowButtonWidth,
    });
    pages_->addWidget(buildWaiting("waiting_browser_login_message", cancel));
    pages_->addWidget(buildWaiting("account_creation_message"));
    pages_->addWidget(buildFailed());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages_);
}

// The flag is shared, not owned by the panel alone: coroutines and callbacks hold their own copy
// of the pointer, so they can still read false after the panel is gone.
SignUpPanel::~SignUpPanel()
{
    *alive_ = false;
}

QWidget* SignUpPanel::buildIdle()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(whiteText(_loc("account_sign_up", "mobile_tutorial"), Theme::TextRole::headlineMedium));
    column->addWidget(whiteText(_loc("account_sign_up_subtitle"), Theme::TextRole::bodyLarge));
    // Both texts are looked up once and captured by value, because the validator runs long after
    // this method has returned.
    const QString emptyMessage = _loc("error_message_email_empty", "app_constants");
    const QString formatMessage = _loc("error_message_email", "app_constants");
    // Made before the field because the field's submit handler captures this pointer; the column
    // still gets the field first, so the button sits below it.
    auto* signUp = new ProgressButton(ProgressButton::Params {
        .id = panelTestId("mobile_tutorial", "account_sign_up"),
        .onPressedAsync = [this] { return generalSignUp(); },
        .styles = ButtonStyles::PRIMARY_GREEN(),
        .text = _loc("account_sign_up", "mobile_tutorial"),
    });
    emailField_ = new InputField(InputField::Params {
        .id = panelTestId("page_login", "hint_email_text"),
        .label = _loc("hint_email_text"),
        // Enter signs up, as the button does.
        .onFieldSubmitted = [signUp](const QString&) { signUp->click(); },
        .keyboardType = InputField::KeyboardType::emailAddress,
        .validator
        = [emptyMessage, formatMessage](const std::optional<QString>& text) -> std::optional<QString> {
            // The address is created trimmed, so blanks around it are no fault.
            const QString address = text.value_or(QString()).trimmed();
            // A missing text has already become an empty one, so null, "" and "   " all give the
            // empty message; anything else is judged by the format check.
            if (address.isEmpty())
                return emptyMessage;
            return Validators::emailValidator(address, formatMessage);
        },
        .shakeOnError = true,
        .prefixIcon = MaterialIconFont::label(MaterialGlyph::email, baseTheme().colorScheme().primary, 22),
        .errorColor = KitPalette::color(KitPalette::errorOnDark),
        .boldError = true,
    });
    column->addWidget(emailField_);
    column->addWidget(signUp);
    errorLabel_ = new WarningLabel(QString(), QColor(Qt::white), QColor::fromRgba(errorRed));
    errorLabel_->setObjectName(QStringLiteral("tid_sign_up_error"));
    errorLabel_->hide();
    column->addWidget(errorLabel_);
    column->addWidget(
        new HorizontalOrLine(_loc("label_separator_or").toUpper(), 1, GetStartedStyles::orLabelStyle()));
    ProgressButton::Params google
        = GetStartedStyles::providerButton(panelTestId("page_login", "btn_google_sign_up"),
            _loc("btn_google_sign_up"), GetStartedStyles::googleLogo, providerHeight);
    // The style helper fills in the look, id and text; the handler has to be set before the
    // parameters are moved into the button.
    google.onPressedAsync = [this] { return googleSignUp(); };
    column->addWidget(new ProgressButton(std::move(google)));
    ProgressButton::Params apple
        = GetStartedStyles::providerButton(panelTestId("page_login", "btn_apple_sign_up"),
            _loc("btn_apple_sign_up"), GetStartedStyles::appleLogo, providerHeight);
    apple.onPressedAsync = [this] { return appleSignUp(); };
    column->addWidget(new ProgressButton(std::move(apple)));
    column->addStretch(1);
    return page;
}

// The equal stretches above and below centre the content vertically. The optional widget goes
// under the message, and the page takes it over through the layout.
QWidget* SignUpPanel::buildWaiting(const char* messageKey, QWidget* below)
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->addStretch(1);
    column->addWidget(new SpinnerWidget(QColor(Qt::white), panelSpinnerSize), 0, Qt::AlignHCenter);
    column->addWidget(whiteText(_loc(messageKey), Theme::TextRole::bodyLarge));
    if (below)
        column->addWidget(below, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return page;
}

QWidget* SignUpPanel::buildFailed()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->addStretch(1);
    column->addWidget(MaterialIconFont::label(MaterialGlyph::errorOutline, QColor(Qt::white), errorIconSize),
        0, Qt::AlignHCenter);
    column->addWidget(whiteText(_loc("account_creation_failed_message"), Theme::TextRole::bodyLarge));
    column->addWidget(new ProgressButton(ProgressButton::Params {
                          .id = panelTestId("page_login", "account_creation_retry_btn"),
                          .onPressed = [this] { retry(); },
                          .styles = ButtonStyles::TERTIARY(),
                          .text = _loc("account_creation_retry_btn"),
                          .width = narrowButtonWidth,
                      }),
        0, Qt::AlignHCenter);
    column->addStretch(1);
    return page;
}

bool SignUpPanel::isShown() const
{
    return Navigator::isShown(this);
}

// The one place that changes state and page, so the two can't drift apart.
void SignUpPanel::setState(SignUpState state)
{
    state_ = state;
    pages_->setCurrentIndex(enumIndex(state));
}

// Visibility follows whether a value is present, not its text: nullopt empties and hides the
// label, while a present but empty string would still show it. The label sits on the idle page, so
// callers switch to IDLE for the error to be seen.
void SignUpPanel::setError(std::optional<QString> error)
{
    error_ = std::move(error);
    errorLabel_->setText(error_.value_or(QString()));
    errorLabel_->setVisible(error_.has_value());
}

// The method is used for the timeout event alone; nullopt logs that event without parameters. It
// is captured by value since the timer fires after the caller has returned.
void SignUpPanel::startAccountCreationWait(std::optional<QString> method)
{
    setState(SignUpState::ACCOUNT_CREATION);
    // Never cancelled: when the account arrives in time the screen has been replaced first.
    timers_.push_back(ClockSource::singleShot(accountCreationWaitMs, this, [this, method] {
        // A panel that is no longer shown neither logs a timeout nor turns to the failed page.
        if (!isShown())
            return;
        logEvent(GaEvents::ACCOUNT_CREATION_TIMEOUT,
            method ? std::optional<DocumentMap>(signUpMethod(*method)) : std::nullopt);
        setState(SignUpState::ACCOUNT_CREATION_FAILED);
    }));
}

// The result is success on every path, a refused address included; failures reach the user through
// the error label, a toast or the alreadyRegistered signal.
QCoro::Task<Outcome<void>> SignUpPanel::generalSignUp()
{
    // Copied into the coroutine before the first await, as alive_ itself can't be read once the
    // panel has been destroyed.
    const std::shared_ptr<bool> alive = alive_;
    setError(std::nullopt);
    logEvent(GaEvents::GENERAL_SIGN_UP);
    if (!emailField_->validate())
        co_return Outcome<void>::success();
    setState(SignUpState::AUTH_CREATION);
    // Trimmed as in the validator, so the address checked is the address sent. The local copy
    // serves the later steps too, even if the field changes during the await.
    const QString email = emailField_->text().trimmed();
    const std::optional<std::pair<QString, QString>> failure
        = co_await services_.authService.createOnboardingAccount(email);
    if (!*alive)
        co_return Outcome<void>::success();
    // An empty result means the account was created. The wait starts before the mail is sent, so
    // the time the mail takes counts towards it. If the panel is hidden but alive, no wait starts,
    // yet the mail still goes out.
    if (!failure) {
        if (isShown())
            startAccountCreationWait(QStringLiteral("general"));
        // The toast says "sent" only once the mail went out; the wait goes on either way.
        const std::optional<QString> mailFailure
            = co_await services_.authService.sendWelcomeSetPasswordEmail(email);
        // The flag has to be tested first: isShown is a member call and must not run on a
        // destroyed panel.
        if (!*alive || !isShown())
            co_return Outcome<void>::success();
        if (mailFailure)
            ToastPresenter::showTopStyledToast({ .text = *mailFailure, .type = ToastType::ERROR });
        else
            ToastPresenter::showTopStyledToast({ .text = _loc("welcome_set_password_email_sent"),
                .type = ToastType::INFO,
                .durationMs = toastMs });
        co_return Outcome<void>::success();
    }
    if (!isShown())
        co_return Outcome<void>::success();
    setState(SignUpState::IDLE);
    // The first half of the pair is the error code, the second the text to show. An address
    // already in use is handed to the listener with a toast instead of an error on the form.
    if (failure->first == auth_error::emailAlreadyInUse) {
        Q_EMIT alreadyRegistered(email);
        ToastPresenter::showTopStyledToast({ .text = _loc("account_already_exists_sign_in"),
            .type = ToastType::INFO,
            .durationMs = toastMs });
        co_return Outcome<void>::success();
    }
    setError(failure->second);
    co_return Outcome<void>::success();
}

QCoro::Task<Outcome<void>> SignUpPanel::googleSignUp()
{
    // Not a coroutine itself: it passes on the task that providerSignUp returns.
    return providerSignUp(true);
}

QCoro::Task<Outcome<void>> SignUpPanel::appleSignUp()
{
    return providerSignUp(false);
}

QCoro::Task<Outcome<void>> SignUpPanel::providerSignUp(bool google)
{
    setError(std::nullopt);
    logEvent(google ? GaEvents::GOOGLE_SIGN_UP : GaEvents::APPLE_SIGN_UP);
    // On a host that isn't a desktop the press is logged and the old error cleared, but the idle
    // page stays.
    if (!SecurePlatform::isDesktopHost())
        co_return Outcome<void>::success();
    setState(SignUpState::WAITING_BROWSER_LOGIN);
    const QString id = services_.uuids.v4();
    // Kept in the member so that the cancel button can name this attempt; the local id remains
    // valid when cancelling clears the member during the await.
    pendingId_ = id;
    const std::shared_ptr<bool> alive = alive_;
    const QString method = google ? QStringLiteral("google") : QStringLiteral("apple");
    // May run after this coroutine has ended, hence its own copies of the flag and method. An
    // error wins over a record, and a call with neither leaves the browser wait on screen.
    AuthService::AuthenticationCallback callback
        = [this, alive, method](std::optional<Authentication> record, std::optional<QString> error) {
              if (!*alive || !isShown())
                  return;
              if (error) {
                  setState(SignUpState::IDLE);
                  setError(*error);
                  return;
              }
              if (record)
                  startAccountCreationWait(method);
          };
    if (google)
        co_await services_.authService.googleDesktopSignInStart(id, std::move(callback));
    else
        co_await services_.authService.appleDesktopSignInStart(id, std::move(callback));
    // Nothing after the await touches the panel, so no alive check is needed here.
    co_return Outcome<void>::success();
}

void SignUpPanel::cancelBrowserWait()
{
    // The id has to be passed on before it is cleared, as it is what identifies the subscription
    // to cancel.
    services_.authService.cancelAuthenticationSubscription(pendingId_);
    pendingId_.reset();
    setState(SignUpState::IDLE);
}

// Creates no second account: on a desktop host it calls the auth state subscription again, if one
// is provided, and then starts a new wait of full length.
void SignUpPanel::retry()
{
    logEvent(GaEvents::ACCOUNT_CREATION_RETRY);
    if (SecurePlatform::isDesktopHost() && services_.subscribeAuthStateChanges)
        services_.subscribeAuthStateChanges();
    startAccountCreationWait(std::nullopt);
}

} // namespace zentavo

#include "moc_sign_up_panel.cpp"
