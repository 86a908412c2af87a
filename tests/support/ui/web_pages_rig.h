#pragma once

#include "support/services/fake_sign_in_popup.h"
#include "support/ui/screen_rig.h"
#include "ui/email_link/email_link_services.h"
#include "ui/web_get_started/web_get_started_services.h"

#include <memory>

namespace zentavo {

class AuthService;

// The pages a browser reaches from a hand-off or a mailed link, on the screen rig as the web
// build: a sign-in service with a scripted provider pop-up (none with `withPopup` false), the
// pages' services, and a page shown in the test window.
struct WebPagesRig {
    explicit WebPagesRig(bool withPopup = true);
    ~WebPagesRig();
    WebPagesRig(const WebPagesRig&) = delete;
    WebPagesRig& operator=(const WebPagesRig&) = delete;

    // Puts the page into the test window (it is shown outside any navigator).
    template <class T> T* show(T* page)
    {
        showPage(page);
        return page;
    }
    void showPage(QWidget* page);
    std::optional<DocumentMap> handoff(const QString& id) const;
    bool advanceUntil(const std::function<bool()>& condition, qint64 stepMs = 50, int steps = 2000)
    {
        return screen.advanceUntil(condition, stepMs, steps);
    }

    ScreenRig screen;
    SecurePlatform::ScopedOverride web { SecurePlatform::Kind::Web };
    FakeSignInPopup popup;
    std::unique_ptr<AuthService> authService;
    std::unique_ptr<WebGetStartedServices> getStarted;
    std::unique_ptr<EmailLinkServices> links;
};

} // namespace zentavo
