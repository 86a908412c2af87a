#pragma once

#include "foundation/stream_subscription.h"
#include "ui/splash/splash_screen_base.h"

namespace zentavo {

// The desktop program's first route ("/"): loads the texts, then signs in again from the
// stored user and opens the post-login check, or opens the sign-in screens. It acts on the
// first answer of the sign-in only.
class DesktopSplashView : public SplashScreenBase {
    Q_OBJECT

public:
    explicit DesktopSplashView(const SplashServices& services, QWidget* parent = nullptr);
    ~DesktopSplashView() override;

protected:
    void checkUserSignInState() override;

private:
    void onAutologin(bool signedIn);

    StreamSubscription autologin_;
    bool answered_ = false;
};

} // namespace zentavo
