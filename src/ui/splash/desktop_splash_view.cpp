#include "ui/splash/desktop_splash_view.h"

#include "cloud/firebase_auth.h"
#include "foundation/loc_key.h"
#include "services/auth_service.h"
#include "ui/splash/splash_services.h"
#include "widgets/navigation/desktop_router.h"

#include <QPointer>

namespace zentavo {

DesktopSplashView::DesktopSplashView(const SplashServices& services, QWidget* parent)
    : SplashScreenBase(services, parent)
{
    setObjectName(QStringLiteral("DesktopSplashView"));
}

DesktopSplashView::~DesktopSplashView()
{
    autologin_.cancel();
}

void DesktopSplashView::checkUserSignInState()
{
    if (!isShown())
        return;
    setStatus(LocKey(QStringLiteral("page_splash"), QStringLiteral("toast_chk_loggedin_user")).text());
    if (!services_.auth.currentUser()) {
        navigateToAuth().then([] {});
        return;
    }
    autologin_.cancel();
    answered_ = false;
    const QPointer<DesktopSplashView> self = this;
    autologin_ = services_.authService.autologin([self](bool signedIn) {
        if (self)
            self->onAutologin(signedIn);
    });
    // An answer given while subscribing found no subscription to end yet.
    if (answered_)
        autologin_.cancel();
}

void DesktopSplashView::onAutologin(bool signedIn)
{
    if (answered_)
        return;
    answered_ = true;
    autologin_.cancel();
    if (!signedIn) {
        navigateToAuth().then([] {});
        return;
    }
    if (isShown())
        replaceRoute(DesktopRouter::postLoginRoute);
}

} // namespace zentavo

#include "moc_desktop_splash_view.cpp"
