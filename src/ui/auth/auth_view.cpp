/*
 * Shows the sign-in screen, with sign-up and password recovery in the same sliding panel, and
 * leads a signed-in user on to onboarding or into the app. Handlers and coroutines change a few
 * state members and then call render(), which applies them to the widgets. The constructor builds
 * the widgets and queues start(), which listens for the account and the user; their arrival, not
 * the return of a login call, moves the user on. Callbacks that can outlive the view hold a shared
 * alive flag and test it before touching members.
 */
#include "ui/auth/auth_view.h"

#include "cloud/firebase_auth.h"
#include "cloud/localisation_service_new.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/clock_source.h"
#include "foundation/exception.h"
#include "foundation/firebase_analytics_service.h"
#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "foundation/routing_data.h"
#include "foundation/secure_platform.h"
#include "foundation/string_extensions.h"
#include "foundation/toast_type.h"
#include "foundation/validators.h"
#include "hub/desktop_native_methods.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "model/onboarding_entity.h"
#include "services/auth_service.h"
#include "services/uuid_service.h"
#include "ui/auth/auth_services.h"
#include "ui/auth/sign_up_panel.h"
#include "widgets/buttons/floating_multi_actions_button.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/text_button_t.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/chat/ai_help_floating_button.h"
#include "widgets/dialogs/confirm_dialog_submit_type.h"
#include "widgets/dialogs/mobile_confirm_dialog.h"
#include "widgets/fields/input_field.h"
#include "widgets/fields/lang_selector.h"
#include "widgets/fields/text_editing_controller.h"
#include "widgets/images/cover_picture.h"
#include "widgets/images/image_u.h"
#include "widgets/images/qr_code_pairing_widget.h"
#include "widgets/layout/horizontal_or_line.h"
#include "widgets/layout/scaffold_fixed.h"
#include "widgets/layout/ui_extension.h"
#include "widgets/navigation/desktop_router.h"
#include "widgets/navigation/navigation_service.h"
#include "widgets/navigation/navigator.h"
#include "widgets/navigation/web_router.h"
#include "widgets/overlay/toast_presenter.h"
#include "widgets/text/markdown_text.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/warning_label.h"
#include "widgets/theme/get_started_styles.h"
#include "widgets/theme/kit_icons.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/material_icon_font.h"
#include "widgets/theme/theme.h"
#include "widgets/waiting/spinner_widget.h"
#include "widgets/waiting/waiting_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

#include <coroutine>

namespace zentavo {

namespace {

// Shared by the back button and the empty widget that takes its place, so the header keeps its
// layout; half of it is the radius that makes the button round.
constexpr int headerButtonSize = 58;
constexpr int logoHeight = 56;
constexpr int buttonHeight = 48;
constexpr int qrSize = 144;
// The gap between the sign-in form's rows, and the narrowest it gives way to where the form
// would not fit its panel.
constexpr int signInSpacing = 12;
// The lower bound of the clamp in fitSignInForm(); below it the form scrolls instead.
constexpr int signInNarrowSpacing = 4;
constexpr int sentPictureSize = 48;
constexpr int spinnerSize = 50;
const QString sidePicture = QStringLiteral("assets/images/web_onboarding/signup_desktop_side.png");
const QString topLogo = QStringLiteral("assets/svgs/top_mobile_logo_new.svg");
const QString sentPicture = QStringLiteral("assets/svgs/mobile_onboarding/comparable_plus.svg");

QString _loc(const char* key, const char* page = "page_login")
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

// Joins page and key, so "page_login" and "hint_email_text" give "page_login::hint_email_text".
QString testId(const char* page, const char* key)
{
    return QString::fromLatin1(page) + QStringLiteral("::") + QString::fromLatin1(key);
}

// Word wrap makes the height of these labels depend on their width, which is why fitSignInForm()
// measures the form at the width of the viewport.
QLabel* authViewText(const QString& text, Theme::TextRole role)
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

// Without an analytics instance the event is dropped, so callers need no check of their own.
void authViewLog(GaEvents event)
{
    if (FirebaseAnalyticsService* analytics = FirebaseAnalyticsService::instance())
        analytics->logEvent(event);
}

// An empty field and a malformed address get different messages. Text of spaces only counts as
// empty, because it is trimmed before the test.
Validator emailValidator()
{
    const QString emptyMessage = _loc("error_message_email_empty", "app_constants");
    const QString formatMessage = _loc("error_message_email", "app_constants");
    return [emptyMessage, formatMessage](const std::optional<QString>& text) -> std::optional<QString> {
        if (text.value_or(QString()).trimmed().isEmpty())
            return emptyMessage;
        return Validators::emailValidator(text, formatMessage);
    };
}

// Makes a new label on each call, as a widget can have only one parent and both the sign-in and
// the reset form need one.
QWidget* emailIcon()
{
    return MaterialIconFont::label(MaterialGlyph::email, baseTheme().colorScheme().primary, 22);
}

QWidget* lockIcon()
{
    auto* icon = new PlainLabel;
    icon->setPixmap(
        KitIcons::icon(KitIcons::Kind::Lock, baseTheme().colorScheme().primary, 22).pixmap(22, 22));
    return icon;
}

// The window's picture under a gradient that darkens towards the bottom.
class AuthViewBackground : public QWidget {
public:
    AuthViewBackground() { setObjectName(QStringLiteral("auth_view_background")); }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (width() <= 0 || height() <= 0)
            return;
        QPainter p(this);
        // The panel carries its own logo; a missing picture becomes the brand's plain cover,
        // which needs no shade under the texts. Only the repainted part is filled.
        CoverPicture::paint(p, rect(), sidePicture, false, event->region());
        if (!CoverPicture::hasPicture(sidePicture))
            return;
        // The gradient runs over the full height of the widget and not over the repainted part. A
        // partial repaint thus gets the same shade as a full one: alpha 0 at the top, about 115
        // halfway down and 230 at the bottom.
        QLinearGradient shade(0, 0, 0, height());
        shade.setColorAt(0, QColor(0, 0, 0, 0));
        shade.setColorAt(1, QColor(0, 0, 0, 230));
        for (const QRect& part : event->region().intersected(rect()))
            p.fillRect(part, shade);
    }
};

// Resumes the awaiting coroutine after a delay on the clock source's timers.
struct AuthViewDelay {
    qint64 ms;
    // The awaiter lives in the frame of the suspended coroutine, so the handle is kept for the
    // length of the wait.
    TimerHandle timer {};

    // A delay of zero or less does not suspend at all, and no timer is started.
    bool await_ready() const noexcept { return ms <= 0; }
    void await_suspend(std::coroutine_handle<> waiting)
    {
        timer = ClockSource::singleShot(ms, nullptr, [waiting] { waiting.resume(); });
    }
    void await_resume() const noexcept { }
};

} // namespace

// Builds the whole widget tree but starts no sign-in work; start() is queued and runs from the
// event loop, after the constructor has returned. The e-mail controller must exist before
// buildDesktopView(), as the sign-in form takes it.
AuthView::AuthView(
    const AuthServices& services, bool signUp, std::optional<QString> handoffId, QWidget* parent)
    : QWidget(parent)
    , services_(services)
    , signUpParameter_(signUp)
    , handoffId_(std::move(handoffId))
{
    setObjectName(QStringLiteral("AuthView"));
    emailController_ = new TextEditingController(QString(), this);
    root_ = new QStackedWidget;
    // The order of the three pages is fixed: render() selects them by index, 0 for waiting, 1 for
    // the handoff and 2 for the forms.
    root_->addWidget(new WaitingScreen(QStringLiteral("AuthView"), {}, DesktopBackgroundType::GRADIENT));
    root_->addWidget(buildHandoffPage());
    desktopView_ = buildDesktopView();
    root_->addWidget(desktopView_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(root_);
    // The first steps once the screen is in place.
    QMetaObject::invokeMethod(this, &AuthView::start, Qt::QueuedConnection);
}

// The flag is shared with pending callbacks and coroutines, whose copies of the pointer keep it
// readable after the view is gone. Clearing it here tells them to leave the members alone.
AuthView::~AuthView()
{
    *alive_ = false;
}

// True while the view exists and the Navigator reports it as shown. Code resuming after a wait
// must test its own copy of the flag first, because calling this method already needs a living
// view.
bool AuthView::isShown() const
{
    return *alive_ && Navigator::isShown(this);
}

// Only the path of the parsed route is compared. No current route counts as being elsewhere.
bool AuthView::isOnAuthRoute() const
{
    const std::optional<QString> route = NavigationService::instance().getCurrentRoute();
    return route && StringExtensions::getRoutingData(*route).path() == DesktopRouter::authRoute;
}

// Runs once from the event loop. The lock of a refused PC comes first, before any sign-in can
// begin; then the handoff, the saved query, the translations and the two listeners follow.
void AuthView::start()
{
    // A PC whose sign-in was refused stays locked here until a parent signs in again (also after
    // a restart: the refusal is kept until then).
    if (SecurePlatform::isDesktopHost() && services_.preferences.getSignInRevoked()) {
        // There may be no native methods object, in which case nothing is locked here.
        if (DesktopNativeMethods* native = services_.holder.signOutSequences().nativeMethods())
            native->forceLock();
    }
    subscribeToAppLogin();
    if (services_.baseQuery)
        services_.preferences.saveUrlQueryParams(services_.baseQuery());
    const std::shared_ptr<bool> alive = alive_;
    // signUpShown_ is empty until the sync is done, and that keeps render() on the waiting page.
    // Filling it from the constructor's parameter makes the next render() show the handoff page or
    // the forms.
    services_.localisation.sync().then([this, alive] {
        if (!*alive || !isShown())
            return;
        signUpShown_ = signUpParameter_;
        render();
    });
    // checkOnboarding() needs both the account and the user, and either can arrive last, so both
    // streams lead to the same handler. The call that comes too early finds one of them empty and
    // does nothing.
    services_.hub.streams().selectedAccount.listen(this, [this](const auto&) { onAccountOrUser(); });
    services_.holder.loggedUser().listen(this, [this](const auto&) { onAccountOrUser(); });
}

// Waits for a sign-in handed over under the given id. Without an id, or when somebody is already
// signed in, there is nothing to wait for.
void AuthView::subscribeToAppLogin()
{
    if (!handoffId_ || services_.holder.userId().currentValue() || services_.auth.currentUser())
        return;
    handoffWaiting_ = true;
    render();
    // Limits how long the handoff page can stay: when the time is up the usual forms appear. The
    // subscription itself is not ended here, so a later record is still handled.
    timers_.push_back(ClockSource::singleShot(handoffWaitMs, this, [this] {
        handoffWaiting_ = false;
        render();
    }));
    const std::shared_ptr<bool> alive = alive_;
    // These services are captured as pointers of their own, because the callback uses them without
    // testing whether the view still exists.
    AppSharedPreferences* preferences = &services_.preferences;
    LogService* log = &services_.log;
    services_.authService
        .subscribeToAuthentication(*handoffId_,
            [this, alive, preferences, log](
                std::optional<Authentication> record, std::optional<QString> error) {
                // The toast needs no view and is shown in any case; only the waiting state and the
                // redraw depend on the flag.
                if (error) {
                    ToastPresenter::showTopStyledToast({ .text = *error, .type = ToastType::ERROR });
                    if (*alive) {
                        handoffWaiting_ = false;
                        render();
                    }
                    return;
                }
                if (!record)
                    return;
                // Stored for every record that arrives, before the onboarding answers are looked
                // at, as a record may come without them.
                preferences->setFromMobileHandoff().then([](bool) {});
                const std::optional<DocumentMap>& onboarding = record->fields().onboarding;
                if (!onboarding)
                    return;
                // The answers are parsed and written out again, so only a record that
                // OnboardingEntity can read is stored. One that it rejects with an exception is
                // logged and the sign-in goes on.
                try {
                    preferences->setOnboard(OnboardingEntity::fromJson(*onboarding).toJson()).then([](bool) {
                    });
                } catch (const Exception& e) {
                    log->error(e.message(),
                        DocumentMap { { QStringLiteral("class"), QStringLiteral("AuthView") },
                            { QStringLiteral("method"), QStringLiteral("_subscribeToAppLogin") } });
                }
            })
        .then([] {});
}

// Called at the start of each sign-in attempt. Cancelling before listening keeps a second attempt
// from adding a second listener, which would open two dialogs for one suspended account.
void AuthView::followSuspendedAccount()
{
    ValueStreamController<QString>& suspended = services_.holder.suspendedAccountId();
    suspended.cancel();
    const std::shared_ptr<bool> alive = alive_;
    suspended.listen(this, [this, alive](const std::optional<QString>& accountId) {
        setAccountSuspended(accountId).then([] {});
    });
}

// Without an id it resets the form to its idle state. With an id it offers to reactivate the
// account, and then the user is signed out whether that worked, failed or was declined.
QCoro::Task<void> AuthView::setAccountSuspended(std::optional<QString> accountId)
{
    const std::shared_ptr<bool> alive = alive_;
    if (!accountId) {
        if (!isShown())
            co_return;
        signInError_.reset();
        // All three flags are cleared because the value does not tell which kind of sign-in was
        // running.
        emailBusy_ = googleBusy_ = appleBusy_ = false;
        render();
        co_return;
    }
    // The submit handler gets this pointer and a copy of the id, so it does not depend on the view
    // while the dialog is open.
    AuthService* authService = &services_.authService;
    const QString id = *accountId;
    // Carries an error message from the submit handler to the code after the dialog. It is shared
    // because the handler and this coroutine each hold it and may end in either order.
    const auto failure = std::make_shared<std::optional<QString>>();
    auto* dialog = new MobileConfirmDialog(MobileConfirmDialog::Params {
        .title = _loc("title", "suspended_dialog"),
        .message = _loc("description", "suspended_dialog"),
        .onSubmit = [authService, id, failure]() -> QCoro::Task<Outcome<void>> {
            const Outcome<void> reactivated = co_await authService->reactivateAccount(id);
            if (!reactivated.ok()) {
                // The dialog closes and the failure is told instead of the success.
                *failure = reactivated.error().message();
                co_return Outcome<void>::success();
            }
            // The family's claims need a moment to follow.
            co_await AuthViewDelay { reactivatedWaitMs };
            co_return Outcome<void>::success();
        },
        .submitButton
        = MobileConfirmDialog::SubmitButton { .label = _loc("reactivate_btn", "suspended_dialog"),
            .style = ButtonStyles::PRIMARY_GREEN() },
    });
    const bool confirmed = co_await MobileConfirmDialog::showConfirmDialog(this, dialog, {});
    if (!*alive || !isShown())
        co_return;
    GlobalDataHolder* holder = &services_.holder;
    // A failed reactivation also counts as confirmed, since the handler returns success to close
    // the dialog. Only the empty failure text shows that it worked.
    if (confirmed && !*failure) {
        ToastPresenter::showTopStyledToast(
            { .text = _loc("account_reactivated_toast", "suspended_dialog"), .type = ToastType::SUCCESS });
        // The sign-out is put off so that the success toast comes first. The callback captures the
        // holder and not the view, so it touches no member of a screen that may be gone.
        timers_.push_back(
            ClockSource::singleShot(signOutDelayMs, nullptr, [holder] { holder->signOut().then([] {}); }));
        co_return;
    }
    if (*failure)
        ToastPresenter::showTopStyledToast({ .text = **failure, .type = ToastType::ERROR });
    // Reached when the user declined or the reactivation failed; here the sign-out is not delayed.
    co_await holder->signOut();
}

void AuthView::onAccountOrUser()
{
    if (!isShown())
        return;
    // Copies, so the check below works with the account and user of this moment even if the
    // streams change before it runs.
    const std::optional<Account> account = services_.hub.streams().selectedAccount.currentValue();
    const std::optional<User> user = services_.holder.loggedUser().currentValue();
    const std::shared_ptr<bool> alive = alive_;
    // The check may start later than this call, once the lock lets it run, so the flag is tested
    // again inside.
    onboardingLock_
        .run([this, alive, account, user]() -> QCoro::Task<void> {
            if (*alive)
                co_await checkOnboarding(account, user);
        })
        .then([] {});
}

// Decides where a signed-in user goes: to onboarding when the service returns a record, otherwise
// into the app. It acts only on the auth route, so a late change of account or user does not pull
// someone away from another page.
QCoro::Task<void> AuthView::checkOnboarding(std::optional<Account> account, std::optional<User> user)
{
    if (!isShown() || !account || !user || !isOnAuthRoute())
        co_return;
    const std::shared_ptr<bool> alive = alive_;
    const std::optional<OnboardingEntity> record
        = co_await services_.authService.isOnBoardRequiredNew(*account, *user);
    // Everything is tested again because the view may have been closed or the route changed during
    // the request.
    if (!*alive || !isShown() || !isOnAuthRoute())
        co_return;
    NavigationService& navigation = NavigationService::instance();
    if (!SecurePlatform::isDesktopHost()) {
        // The browser has no splash of the desktop's: its own first route decides.
        navigation.replaceTo(record ? DesktopRouter::onboardingRoute : WebRouter::initialRoute);
        co_return;
    }
    if (!record) {
        // On the desktop a user who needs no onboarding goes through the splash, which a browser
        // does not have.
        navigation.navigateToSplash();
        co_return;
    }
    if (Navigator* navigator = Navigator::of(this))
        navigator->pushReplacementNamed(DesktopRouter::onboardingRoute);
}

// ---- Layout ----

QWidget* AuthView::buildHandoffPage()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->addStretch(1);
    column->addWidget(new SpinnerWidget(QColor(Qt::white), spinnerSize), 0, Qt::AlignHCenter);
    auto* text = authViewText(_loc("signing_you_in"), Theme::TextRole::titleLarge);
    text->setObjectName(QStringLiteral("tid_signing_you_in"));
    column->addWidget(text);
    column->addStretch(1);
    return UIExtension::wrapGradientNew(page);
}

// Makes one half of the background, with a button that leads to the other form. The half with
// toSignUp set lies on the left and is seen while the sign-in panel covers the right, and the
// other way round.
QWidget* AuthView::buildSwitchHalf(bool toSignUp)
{
    auto* half = new QWidget;
    auto* column = new QVBoxLayout(half);
    column->addStretch(1);
    auto* title = authViewText(
        _loc(toSignUp ? "not_a_member_web" : "sign_in_switcher_title"), Theme::TextRole::headlineMedium);
    column->addWidget(title);
    auto* subtitle = authViewText(_loc(toSignUp ? "sign_up_switcher_subtitle" : "sign_in_switcher_subtitle"),
        Theme::TextRole::bodyLarge);
    column->addWidget(subtitle);
    column->addWidget(new ProgressButton(ProgressButton::Params {
                          .id = toSignUp ? QStringLiteral("tid_switch_to_sign_up")
                                         : QStringLiteral("tid_switch_to_sign_in"),
                          .onPressed =
                              [this, toSignUp] {
                                  authViewLog(toSignUp ? GaEvents::NAVIGATE_TO_SIGN_UP_BTN_CLICK
                                                       : GaEvents::NAVIGATE_TO_SIGN_IN_BTN_CLICK);
                                  setSignUpShown(toSignUp);
                              },
                          .styles = ButtonStyles::PRIMARY(),
                          .text = toSignUp ? _loc("account_sign_up", "mobile_tutorial")
                                           : _loc("sign_in", "mobile_tutorial"),
                          .width = formWidth,
                      }),
        0, Qt::AlignHCenter);
    column->addStretch(1);
    return half;
}

// The two halves and the panel are children of the background without a layout. placePanel() sets
// their geometry, so it has to run after each change of size or of the shown side.
QWidget* AuthView::buildDesktopView()
{
    auto* background = new AuthViewBackground;
    leftHalf_ = buildSwitchHalf(true);
    leftHalf_->setParent(background);
    rightHalf_ = buildSwitchHalf(false);
    rightHalf_->setParent(background);
    panel_ = buildFormPanel();
    panel_->setParent(background);

    auto* helpHolder = new QWidget;
    // render() looks the holder up by this name to put the right help button into it, so the two
    // strings must stay the same.
    helpHolder->setObjectName(QStringLiteral("auth_view_help"));
    auto* helpLayout = new QVBoxLayout(helpHolder);
    helpLayout->setContentsMargins(0, 0, 0, 0);
    QWidget* help = nullptr;
    if (SecurePlatform::isDesktopHost()) {
        help = helpHolder;
    }
    return new ScaffoldFixed(ScaffoldFixed::Params { .body = background, .floatingActionButton = help });
}

// Builds the header and the scrolling stack of forms. The members set here, among them both header
// widgets, forms_ and formScroll_, are used by render(), placePanel() and fitSignInForm().
QWidget* AuthView::buildFormPanel()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);

    auto* header = new QHBoxLayout;
    backButton_ = new ZtIconButton(ZtIconButton::Params {
        .icon = QIcon(MaterialIconFont::pixmap(MaterialGlyph::arrowBack, QColor(Qt::white), 24)),
        .onPressed = [this] { setPageState(PageState::SIGN_IN); },
        .tooltip = _loc("back", "global"),
        .id = QStringLiteral("tid_auth_back"),
        .style = ButtonStyle { .fill = QColor(255, 255, 255, 51), .radius = headerButtonSize / 2.0 },
    });
    backButton_->setFixedSize(headerButtonSize, headerButtonSize);
    // render() shows either this spacer or the back button, never both. As they are the same size,
    // the logo does not move when the button comes or goes.
    backSpace_ = new QWidget;
    backSpace_->setFixedSize(headerButtonSize, headerButtonSize);
    header->addWidget(backButton_);
    header->addWidget(backSpace_);
    auto* logo = ImageU::asset(topLogo, ImageOptions { .height = logoHeight });
    logo->setObjectName(QStringLiteral("auth_logo"));
    header->addWidget(logo, 1, Qt::AlignCenter);
    LocalisationServiceNew* localisation = &services_.localisation;
    auto* lang = new LangSelector(LangSelector::Params {
        .sync = [localisation] { return localisation->sync(); },
        .preferences = &services_.preferences,
        .onLanguageChanged = [this](LangEnum) { render(); },
    });
    lang->setFixedWidth(LangSelector::buttonWidth);
    header->addWidget(lang);
    column->addLayout(header);

    // Only the sign-in form is built with the panel: the others are built the first time they
    // are shown (`shownForm`), as most starts never show them.
    forms_ = new QStackedWidget;
    forms_->addWidget(buildSignInForm());
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("auth_form_scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(forms_);
    // The panel's gradient shows through: neither the viewport nor the forms fill their
    // background. Not by a style sheet on the area: it would put every widget of the forms
    // under the style-sheet style (a megabyte of rules kept for them) and fill the whole
    // panel with a transparent brush on every repaint, the countdown's each second too.
    scroll->viewport()->setAutoFillBackground(false);
    forms_->setAutoFillBackground(false);
    formScroll_ = scroll;
    // Resizes of the viewport reach eventFilter(), which fits the row gaps to the new height.
    scroll->viewport()->installEventFilter(this);
    column->addWidget(scroll, 1);
    QWidget* panel = UIExtension::wrapGradientNew(content);
    panel->setObjectName(QStringLiteral("auth_form_panel"));
    return panel;
}

// Builds the form that is shown first. Its fields and buttons are kept in members because render()
// updates them on every state change without testing them for null.
QWidget* AuthView::buildSignInForm()
{
    auto* page = new QWidget;
    signInPage_ = page;
    // Lets eventFilter() see layout requests of the page, which come when a row changes its size,
    // for example through a longer text.
    page->installEventFilter(this);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(signInSpacing);
    column->addWidget(authViewText(_loc("sign_in", "mobile_tutorial"), Theme::TextRole::headlineMedium));
    column->addWidget(
        authViewText(_loc(SecurePlatform::isDesktopHost() ? "link_device_account" : "sign_in_subtitle"),
            Theme::TextRole::bodyLarge));
    if (SecurePlatform::isDesktopHost() && services_.preferences.getSignInRevoked()) {
        // Why this PC is locked on the sign-in page: its family's sign-in was refused.
        column->addWidget(new WarningLabel(_loc("sign_in_revoked_notice"),
            QColor::fromRgba(KitPalette::white), KitPalette::withAlpha(KitPalette::red, 0.85),
            Qt::AlignCenter, QStringLiteral("sign_in_revoked_notice")));
    }
    // Typing removes the message of the last failed sign-in. The test keeps render() from running
    // on every key when there is no such message.
    const auto clearError = [this](const QString&) {
        if (signInError_) {
            signInError_.reset();
            render();
        }
    };
    emailField_ = new InputField(InputField::Params {
        .id = testId("page_login", "hint_email_text"),
        .label = _loc("hint_email_text"),
        .controller = emailController_,
        .onChanged = clearError,
        .keyboardType = InputField::KeyboardType::emailAddress,
        .validator = emailValidator(),
        .shakeOnError = true,
        .prefixIcon = emailIcon(),
        .errorColor = KitPalette::color(KitPalette::errorOnDark),
        .boldError = true,
    });
    column->addWidget(emailField_);

    // Only flips the flag; render() then sets both the field's masking and the icon from it, so
    // the two cannot disagree.
    eyeButton_ = new ZtIconButton(ZtIconButton::Params {
        .icon = KitIcons::icon(KitIcons::Kind::Eye, baseTheme().colorScheme().primary),
        .onPressed =
            [this] {
                passwordHidden_ = !passwordHidden_;
                render();
            },
        .id = QStringLiteral("show_hide_password"),
    });
    eyeButton_->setCursor(Qt::PointingHandCursor);
    const QString passwordMessage = _loc("error_message_password", "app_constants");
    // The validator also returns the error of the last sign-in, so a refusal by the service looks
    // like any other field error. An empty password is reported first. Enter clicks the sign-in
    // button, so it passes the same checks as the mouse; the button is created further down but
    // exists by the time a key is pressed.
    passwordField_ = new InputField(InputField::Params {
        .id = testId("page_login", "hint_password_text"),
        .label = _loc("hint_password_text"),
        .onChanged = clearError,
        .onFieldSubmitted = [this](const QString&) { signInButton_->click(); },
        .obscureText = true,
        .enableSuggestions = false,
        .validator = [this, passwordMessage](const std::optional<QString>& text) -> std::optional<QString> {
            if (std::optional<QString> missing = Validators::requiredValidator(text, passwordMessage))
                return missing;
            return signInError_;
        },
        .shakeOnError = true,
        .prefixIcon = lockIcon(),
        .suffix = eyeButton_,
        .errorColor = KitPalette::color(KitPalette::errorOnDark),
        .boldError = true,
    });
    column->addWidget(passwordField_);

    auto* forgot = new TextButtonT(testId("page_login", "forgot_your_password"), _loc("forgot_your_password"),
        [this] { setPageState(PageState::FORGOT_PASSWORD_REQUEST); });
    forgot->setStyleSheet(QStringLiteral("color: %1;").arg(baseTheme().colorScheme().onPrimary.name()));
    column->addWidget(forgot, 0, Qt::AlignRight);

    signInButton_ = new ProgressButton(ProgressButton::Params {
        .id = testId("mobile_tutorial", "sign_in"),
        .onPressed =
            [this] {
                // Both fields are checked, so both show their errors at once.
                const bool emailValid = emailField_->validate();
                const bool passwordValid = passwordField_->validate();
                if (!emailValid || !passwordValid)
                    return;
                generalLogin(emailField_->text(), passwordField_->text()).then([] {});
            },
        .styles = ButtonStyles::PRIMARY_GREEN(),
        .text = _loc("sign_in", "mobile_tutorial"),
        .height = buttonHeight,
    });
    column->addWidget(signInButton_);
    ProgressButton::Params google
        = GetStartedStyles::providerButton(testId("page_login", "btn_google_login_new"),
            _loc("btn_google_login_new"), GetStartedStyles::googleLogo, buttonHeight);
    // The outcome can be ignored because providerSignIn() returns success on each of its paths.
    google.onPressed = [this] { googleSignIn().then([](const Outcome<void>&) {}); };
    googleButton_ = new ProgressButton(std::move(google));
    column->addWidget(googleButton_);
    ProgressButton::Params apple
        = GetStartedStyles::providerButton(testId("page_login", "btn_apple_login_new"),
            _loc("btn_apple_login_new"), GetStartedStyles::appleLogo, buttonHeight);
    apple.onPressed = [this] { appleSignIn().then([](const Outcome<void>&) {}); };
    appleButton_ = new ProgressButton(std::move(apple));
    column->addWidget(appleButton_);
    column->addWidget(
        new HorizontalOrLine(_loc("label_separator_or").toUpper(), 1, GetStartedStyles::orLabelStyle()));
    if (services_.pairing) {
        auto* scan = new MarkdownText(
            MarkdownText::Params { .text = _loc("scan_with_camera"), .alignment = Qt::AlignHCenter });
        column->addWidget(scan);
        column->addWidget(new QrCodePairingWidget(*services_.pairing,
                              QrCodePairingWidget::Params { .size = qrSize, .onGradient = true }),
            0, Qt::AlignHCenter);
    }
    // Takes up the spare height under the rows. Qt reports a stretch as an empty item, so
    // fitSignInForm() does not count it as a row.
    column->addStretch(1);
    return page;
}

// Both e-mail fields share one controller, so an address entered here is also on the sign-in form
// after going back.
QWidget* AuthView::buildForgotPasswordForm()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(authViewText(_loc("forgot_password_title_new"), Theme::TextRole::headlineMedium));
    auto* description = authViewText(_loc("forgot_password_description_new"), Theme::TextRole::bodyLarge);
    column->addWidget(description);
    resetEmailField_ = new InputField(InputField::Params {
        .id = testId("page_login", "hint_email_text") + QStringLiteral("_reset"),
        .label = _loc("hint_email_text"),
        // Built when first shown: the address typed on the sign-in form stays.
        .value = emailController_->text(),
        .controller = emailController_,
        // Cleared without a new look: the field shows it until the next check.
        .onChanged = [this](const QString&) { resetError_.reset(); },
        .keyboardType = InputField::KeyboardType::emailAddress,
        .validator = emailValidator(),
        .shakeOnError = true,
        .prefixIcon = emailIcon(),
        .errorColor = KitPalette::color(KitPalette::errorOnDark),
        .boldError = true,
    });
    column->addWidget(resetEmailField_);
    column->addWidget(new ProgressButton(ProgressButton::Params {
        .id = testId("page_login", "send_recovery_email"),
        .onPressedAsync = [this]() -> QCoro::Task<Outcome<void>> {
            // An invalid address stops here with the field's own message and no dialog. Success is
            // returned in every case, since a failed request is shown through resetError_ and not
            // through the button.
            if (resetEmailField_->validate())
                co_await sendRecoveryEmail(resetEmailField_->text());
            co_return Outcome<void>::success();
        },
        .styles = ButtonStyles::PRIMARY_GREEN(),
        .text = _loc("send_recovery_email"),
    }));
    column->addStretch(1);
    return page;
}

// Tells the user to check their mail and offers only the way back to sign-in. It holds no state,
// so render() has nothing to update in it.
QWidget* AuthView::buildForgotPasswordSentForm()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(
        ImageU::asset(sentPicture, ImageOptions { .height = sentPictureSize, .width = sentPictureSize }), 0,
        Qt::AlignHCenter);
    column->addWidget(
        authViewText(_loc("forgot_password_check_email_title"), Theme::TextRole::headlineMedium));
    auto* text = authViewText(_loc("forgot_password_check_email_description"), Theme::TextRole::bodyLarge);
    text->setObjectName(testId("page_login", "forgot_password_check_email_description"));
    column->addWidget(text);
    column->addWidget(new ProgressButton(ProgressButton::Params {
        .id = testId("page_login", "go_back_to_login"),
        .onPressed = [this] { setPageState(PageState::SIGN_IN); },
        .styles = ButtonStyles::PRIMARY_GREEN(),
        .text = _loc("go_back_to_login"),
    }));
    column->addStretch(1);
    return page;
}

// The halves and the panel have no layout to move them, so each resize places them again.
void AuthView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placePanel();
}

bool AuthView::eventFilter(QObject* watched, QEvent* event)
{
    // The form is fitted again when its room changes and when its texts do (another language).
    if ((formScroll_ && watched == formScroll_->viewport() && event->type() == QEvent::Resize)
        || (watched == signInPage_ && event->type() == QEvent::LayoutRequest))
        fitSignInForm();
    // The base filter returns false, so the watched widgets still get the events that were looked
    // at here.
    return QWidget::eventFilter(watched, event);
}

// Measures the form at its current spacing, subtracts the gaps to get the rows alone, and shares
// the remaining room among the gaps. With 10 gaps of 12, a height of 640 means rows of 520; in a
// viewport of 600 that leaves 80, so each gap becomes 8. A viewport of 700 would allow 18, which
// is capped at 12, and one of 520 leaves 0, which is raised to 4 so that the form scrolls.
void AuthView::fitSignInForm()
{
    // A language whose lines are taller (Japanese in its own face) or longer would push the
    // pairing code under the panel's lower edge: the gaps between the form's rows give way
    // first, down to a narrow one, before the form scrolls.
    auto* column = signInPage_ ? qobject_cast<QVBoxLayout*>(signInPage_->layout()) : nullptr;
    // The page's filter is installed before the scroll area exists, so an early event can arrive
    // with nothing to measure against.
    if (!column || !formScroll_)
        return;
    // Starts at -1 because n rows have n - 1 gaps. Hidden and empty items are skipped, as the
    // layout puts no spacing around them.
    int gaps = -1;
    for (int i = 0; i < column->count(); ++i) {
        if (!column->itemAt(i)->isEmpty())
            ++gaps;
    }
    if (gaps <= 0)
        return;
    const int spacing = column->spacing();
    // As the scroll area measures what it holds: at its width, where a text wraps.
    const int width = formScroll_->viewport()->width();
    const QWidget* held = formScroll_->widget();
    const int height
        = held->hasHeightForWidth() ? held->heightForWidth(width) : held->minimumSizeHint().height();
    const int rows = height - gaps * spacing;
    const int room = formScroll_->viewport()->height();
    const int fitting = std::clamp((room - rows) / gaps, signInNarrowSpacing, signInSpacing);
    // Setting the spacing posts another layout request, which leads back here through
    // eventFilter(). The second pass finds the same value, and this test ends the loop.
    if (fitting != spacing)
        column->setSpacing(fitting);
}

// Places the halves by hand. In an area 1281 wide the left half gets 640 and the right one 641, so
// an odd width leaves no uncovered column. The panel is 641 wide and starts at 640 for sign-in or
// at 0 for sign-up.
void AuthView::placePanel()
{
    QWidget* area = panel_ ? panel_->parentWidget() : nullptr;
    if (!area)
        return;
    const int width = area->width();
    const int height = area->height();
    const int half = width / 2;
    leftHalf_->setGeometry(0, 0, half, height);
    rightHalf_->setGeometry(half, 0, width - half, height);
    // The forms cover the right half for sign-in and the left half for sign-up.
    panel_->setGeometry(signUpShown() ? 0 : half, 0, width - half, height);
    panel_->raise();
    // A tenth of the whole width, split between both sides: 1281 gives 128, so 64 on the left and
    // 64 on the right.
    const int margin = static_cast<int>(width * 0.1);
    forms_->setContentsMargins(margin / 2, 0, margin / 2, 0);
}

// Brings the widgets in line with the state members. It can be called at any time and as often as
// needed, so a handler only changes its member and calls this. Until signUpShown_ is set, just the
// waiting page is shown.
void AuthView::render()
{
    if (!signUpShown_) {
        root_->setCurrentIndex(0);
        return;
    }
    root_->setCurrentIndex(handoffWaiting_ ? 1 : 2);
    const bool signUp = *signUpShown_;
    leftHalf_->setVisible(!signUp);
    rightHalf_->setVisible(signUp);
    // Asks shownForm() first, because the form may have to be built and added to the stack before
    // it can become the current one.
    forms_->setCurrentWidget(shownForm());
    const bool back = !signUp && pageState_ != PageState::SIGN_IN;
    backButton_->setVisible(back);
    backSpace_->setVisible(!back);

    // Any running sign-in locks the text of both fields, so the address and password cannot change
    // under it.
    const bool anyBusy = emailBusy_ || googleBusy_ || appleBusy_;
    emailField_->lineEdit()->setReadOnly(anyBusy);
    passwordField_->lineEdit()->setReadOnly(anyBusy);
    passwordField_->setObscureText(passwordHidden_);
    eyeButton_->setIcon(KitIcons::icon(
        passwordHidden_ ? KitIcons::Kind::Eye : KitIcons::Kind::EyeOff, baseTheme().colorScheme().primary));
    passwordField_->setErrorText(signInError_);
    // This field exists only after the reset form has been shown once.
    if (resetEmailField_)
        resetEmailField_->setErrorText(resetError_);
    signInButton_->setLoading(emailBusy_);
    googleButton_->setLoading(googleBusy_);
    appleButton_->setLoading(appleBusy_);
    // Matches the check at the top of providerSignIn(): a running e-mail sign-in blocks the
    // providers, while a running provider leaves the e-mail button usable.
    googleButton_->setEnabled(!emailBusy_);
    appleButton_->setEnabled(!emailBusy_);

    if (QWidget* holder = findChild<QWidget*>(QStringLiteral("auth_view_help"))) {
        const HelpTargetScreen target = signUp                 ? HelpTargetScreen::SignUp
            : pageState_ == PageState::SIGN_IN                 ? HelpTargetScreen::SignIn
            : pageState_ == PageState::FORGOT_PASSWORD_REQUEST ? HelpTargetScreen::ForgotPasswordForm
                                                               : HelpTargetScreen::ForgotPasswordSent;
        const QVariant shown = holder->property("target");
        // The last target is remembered as a property of the holder, so the help button is
        // replaced only when the screen changes and not on each render(). An unset property would
        // read as 0 and could pass for a real target, hence the test for validity.
        if (!shown.isValid() || shown.toInt() != static_cast<int>(target)) {
            holder->setProperty("target", static_cast<int>(target));
            qDeleteAll(holder->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
            holder->layout()->addWidget(new FloatingMultiActionsButton({}, new AIHelpFloatingButton(target)));
        }
    }
    placePanel();
}

// Returns the form for the current state and builds it on first use. Each new form is added to
// forms_ before it is returned, since a stacked widget can only show a page it holds. Once built,
// a form is kept with whatever was typed in it.
QWidget* AuthView::shownForm()
{
    if (signUpShown()) {
        if (!signUpPanel_) {
            signUpPanel_ = new SignUpPanel(services_);
            // The sign-up panel reports an address that already has an account; it is carried over
            // to the sign-in form so that the user need not type it again.
            connect(signUpPanel_, &SignUpPanel::alreadyRegistered, this, [this](const QString& email) {
                emailController_->setText(email);
                setSignUpShown(false);
            });
            forms_->addWidget(signUpPanel_);
        }
        return signUpPanel_;
    }
    switch (pageState_) {
    case PageState::SIGN_IN:
        return signInPage_;
    case PageState::FORGOT_PASSWORD_REQUEST:
        if (!forgotPasswordPage_) {
            forgotPasswordPage_ = buildForgotPasswordForm();
            forms_->addWidget(forgotPasswordPage_);
        }
        return forgotPasswordPage_;
    case PageState::FORGOT_PASSWORD_SENT:
        if (!forgotPasswordSentPage_) {
            forgotPasswordSentPage_ = buildForgotPasswordSentForm();
            forms_->addWidget(forgotPasswordSentPage_);
        }
        return forgotPasswordSentPage_;
    }
    // Not reached with the three states above; it gives the function a return value on every path.
    return signInPage_;
}

void AuthView::setSignUpShown(bool shown)
{
    signUpShown_ = shown;
    render();
}

void AuthView::setPageState(PageState state)
{
    pageState_ = state;
    render();
}

// ---- Actions ----

QCoro::Task<void> AuthView::generalLogin(QString email, QString password)
{
    const std::shared_ptr<bool> alive = alive_;
    emailBusy_ = true;
    render();
    // Must come before the login call, so that a suspension reported while the login runs is
    // already listened for.
    followSuspendedAccount();
    const std::optional<QString> error = co_await services_.authService.generalLogin(email, password);
    if (!*alive)
        co_return;
    signInError_ = error;
    // The flag is cleared only on an error. After a successful login the button keeps its spinner
    // until the account and user arrive and lead away from this screen, or until
    // setAccountSuspended() resets it.
    if (error)
        emailBusy_ = false;
    if (isShown()) {
        render();
        // Runs the password validator again, which now returns the new error, so the field shows
        // it and shakes.
        if (error)
            passwordField_->validate();
    }
}

QCoro::Task<Outcome<void>> AuthView::googleSignIn()
{
    return providerSignIn(true);
}

QCoro::Task<Outcome<void>> AuthView::appleSignIn()
{
    return providerSignIn(false);
}

QCoro::Task<Outcome<void>> AuthView::providerSignIn(bool google)
{
    // Not while the e-mail sign-in runs; the reverse is allowed.
    if (emailBusy_)
        co_return Outcome<void>::success();
    // The reference points to a member and is used only before the first wait; the timer's
    // callback picks the flag again from the captured choice.
    bool& busy = google ? googleBusy_ : appleBusy_;
    busy = true;
    render();
    followSuspendedAccount();
    // The end of the start call does not show whether the user signed in, so the spinner is ended
    // by time. Otherwise it would turn forever for someone who gave up at the provider.
    timers_.push_back(ClockSource::singleShot(providerBusyMs, this, [this, google] {
        if (!isShown())
            return;
        (google ? googleBusy_ : appleBusy_) = false;
        render();
    }));
    if (SecurePlatform::isDesktopHost()) {
        // Each attempt gets an id of its own, so two attempts are not mixed up.
        const QString id = services_.uuids.v4();
        if (google)
            co_await services_.authService.googleDesktopSignInStart(id);
        else
            co_await services_.authService.appleDesktopSignInStart(id);
    }
    co_return Outcome<void>::success();
}

// Asks for confirmation, sends the e-mail and then moves to the page that says so. Declining
// leaves the form as it was, and an error keeps the user on it with the message.
QCoro::Task<void> AuthView::sendRecoveryEmail(QString email)
{
    const std::shared_ptr<bool> alive = alive_;
    auto* dialog = new MobileConfirmDialog(MobileConfirmDialog::Params {
        .title = _loc("reset_password", "page_group_view"),
        .message = _loc("reset_password_confirm_message", "page_group_view"),
        .submitType = ConfirmDialogSubmitType::YES_DELAY,
        .seconds = resetConfirmSeconds,
    });
    const bool confirmed = co_await MobileConfirmDialog::showConfirmDialog(this, dialog, {});
    if (!*alive || !confirmed)
        co_return;
    const std::optional<QString> error = co_await services_.authService.sendRecoveryEmail(email);
    if (!*alive)
        co_return;
    // The result is stored even if the view is not shown at the moment, so the next render()
    // brings up the right page or message.
    resetError_ = error;
    if (!error)
        pageState_ = PageState::FORGOT_PASSWORD_SENT;
    if (isShown()) {
        render();
        if (error && resetEmailField_)
            resetEmailField_->validate();
    }
}

} // namespace zentavo

#include "moc_auth_view.cpp"
