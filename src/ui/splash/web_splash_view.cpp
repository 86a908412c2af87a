#include "ui/splash/web_splash_view.h"

#include "foundation/app_shared_preferences.h"
#include "foundation/loc_key.h"
#include "hub/global_data_holder.h"
#include "model/avatar.h"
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
    , check_(new SignInCheck(services, this))
{
    setObjectName(QStringLiteral("WebSplashView"));
    connect(check_, &SignInCheck::finished, this, &WebSplashView::route);
}

void WebSplashView::checkUserSignInState()
{
    if (!isShown()) {
        startAgainWhenShown();
        return;
    }
    setStatus(splashText("toast_chk_loggedin_user"));
    check_->start();
}

void WebSplashView::replaceAllRoutes(const QString& route)
{
    if (Navigator* navigator = Navigator::of(this))
        navigator->pushNamedAndRemoveAll(route);
}

void WebSplashView::route(SignInCheck::Result result)
{
    if (!isShown()) {
        startAgainWhenShown();
        return;
    }
    switch (result) {
    case SignInCheck::Result::notSignedIn:
        navigateToAuth().then([] {});
        return;
    case SignInCheck::Result::toOnboard:
        replaceAllRoutes(DesktopRouter::onboardingRoute);
        return;
    case SignInCheck::Result::onboarded:
        break;
    }
    if (const std::optional<QString> stored = services_.preferences.getPostLoginRoute()) {
        // Opened once: the next start no longer finds it.
        services_.preferences.setPostLoginRoute(std::nullopt);
        replaceAllRoutes(*stored);
        return;
    }
    if (services_.holder.isSuperAdmin().currentValue().value_or(false)) {
        // Staff land on the first page of their console.
        replaceAllRoutes(WebRouter::superAdminRoutes().first());
        return;
    }
    const std::optional<Avatar>& avatar = services_.holder.loggedAvatar().currentValue();
    if (avatar && avatar->isAdmin()) {
        replaceAllRoutes(WebRouter::onboardingFinishRoute);
        return;
    }
    refuse().then([] {});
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
    if (self)
        checkUserSignInState();
}

} // namespace zentavo

#include "moc_web_splash_view.cpp"
