#pragma once

#include "ui/splash/sign_in_check.h"
#include "ui/splash/splash_screen_base.h"

namespace zentavo {

// The web root's first route and its answer to every address it does not know: the same
// sign-in check as the desktop, then the onboarding wizard, a route remembered before the
// sign-in (opened once), the onboarding finish page for a parent, the staff console's first
// page for staff, and for anybody else a refusal and a sign-out.
class WebSplashView : public SplashScreenBase {
    Q_OBJECT

public:
    explicit WebSplashView(const SplashServices& services, QWidget* parent = nullptr);

protected:
    void checkUserSignInState() override;

private:
    void route(SignInCheck::Result result);
    QCoro::Task<void> refuse();
    void replaceAllRoutes(const QString& route);

    SignInCheck* check_ = nullptr;
};

} // namespace zentavo
