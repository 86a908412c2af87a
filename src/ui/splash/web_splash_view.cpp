#include "ui/splash/web_splash_view.h"

#include "cloud/firebase_auth.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/loc_key.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "model/avatar.h"
#include "services/auth_service.h"
#include "ui/splash/splash_services.h"
#include "widgets/dialogs/mobile_confirm_dialog.h"
#include "widgets/navigation/desktop_router.h"
#include "widgets/navigation/navigator.h"
#include "widgets/navigation/web_router.h"

#include <QPointer>

namespace zentavo {

namespace {

QString splashText(const char* key)
{
    return LocKey(QStringLiteral("page_splash"), QString::fromLatin1(key)).text();
}

} // namespace

WebSplashView::WebSplashView(const SplashServices& services, QWidget* parent)
    : SplashScreenBase(services, parent)
{
    setObjectName(QStringLiteral("WebSplashView"));
}

void WebSplashView::checkUserSignInState()
{
    checkSignIn().then([] {});
}

void WebSplashView::replaceAllRoutes(const QString& route)
{
    if (Navigator* navigator = Navigator::of(this))
        navigator->pushNamedAndRemoveAll(route);
}

QCoro::Task<void> WebSplashView::checkSignIn()
{
    if (!isShown())
        co_return;
    setStatus(splashText("toast_chk_loggedin_user"));
    const QPointer<WebSplashView> self = this;
    const std::optional<AuthUser> current = services_.auth.currentUser();
    const std::optional<AuthUser> user = co_await services_.authService.handleUser(current);
    if (!self || !isShown())
        co_return;
    if (!user) {
        co_await navigateToAuth();
        co_return;
    }
    // Each fires at once when its value is there, else on its next change.
    services_.hub.streams().selectedAccount.oneTimeListen(
        this, [this](const std::optional<Account>& account) {
            account_ = account;
            checkOnboardingLater();
        });
    services_.holder.loggedUser().oneTimeListen(this, [this](const std::optional<User>& user) {
        user_ = user;
        checkOnboardingLater();
    });
}

void WebSplashView::checkOnboardingLater()
{
    // After the publication in progress: the logged user comes before the logged avatar.
    QMetaObject::invokeMethod(
        this, [this] { checkOnboarding().then([] {}); }, Qt::QueuedConnection);
}

QCoro::Task<void> WebSplashView::checkOnboarding()
{
    if (!account_ || !user_ || routed_)
        co_return;
    routed_ = true;
    const QPointer<WebSplashView> self = this;
    const Account account = *account_;
    const User user = *user_;
    const std::optional<OnboardingEntity> onboarding
        = co_await services_.authService.isOnBoardRequiredNew(account, user);
    if (!self || !isShown())
        co_return;
    if (onboarding) {
        replaceAllRoutes(DesktopRouter::onboardingRoute);
        co_return;
    }
    if (const std::optional<QString> stored = services_.preferences.getPostLoginRoute()) {
        // Opened once: the next start no longer finds it.
        services_.preferences.setPostLoginRoute(std::nullopt);
        replaceAllRoutes(*stored);
        co_return;
    }
    if (services_.holder.isSuperAdmin().currentValue().value_or(false)) {
        // Staff land on the first page of their console.
        replaceAllRoutes(WebRouter::superAdminRoutes().first());
        co_return;
    }
    const std::optional<Avatar>& avatar = services_.holder.loggedAvatar().currentValue();
    if (avatar && avatar->isAdmin()) {
        replaceAllRoutes(WebRouter::onboardingFinishRoute);
        co_return;
    }
    co_await refuse();
}

QCoro::Task<void> WebSplashView::refuse()
{
    const QPointer<WebSplashView> self = this;
    auto* dialog = new MobileConfirmDialog(MobileConfirmDialog::Params {
        .title = splashText("not_enough_permissions_title"),
        .message = splashText("not_enough_permissions_description"),
        .showCancel = false,
        .showClose = false,
    });
    QCoro::Task<bool> shown = MobileConfirmDialog::showConfirmDialog(this, dialog, {});
    co_await std::move(shown);
    if (!self)
        co_return;
    QCoro::Task<void> signOut = services_.holder.signOut();
    co_await std::move(signOut);
    // Signed out, the check starts over and leads to the sign-in screens.
    if (self && isShown()) {
        routed_ = false;
        account_.reset();
        user_.reset();
        co_await checkSignIn();
    }
}

} // namespace zentavo
