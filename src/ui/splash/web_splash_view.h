#pragma once

#include "model/account.h"
#include "model/user.h"
#include "ui/splash/splash_screen_base.h"

#include <optional>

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
    QCoro::Task<void> checkSignIn();
    void checkOnboardingLater();
    QCoro::Task<void> checkOnboarding();
    QCoro::Task<void> refuse();
    void replaceAllRoutes(const QString& route);

    std::optional<Account> account_;
    std::optional<User> user_;
    bool routed_ = false;
};

} // namespace zentavo
