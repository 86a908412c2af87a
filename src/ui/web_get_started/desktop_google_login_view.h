#pragma once

#include "ui/web_get_started/desktop_provider_login_view.h"

namespace zentavo {

// The browser page of a desktop's Google sign-in ("/desktop_google_login", given the hand-off id).
class DesktopGoogleLoginView : public DesktopProviderLoginView {
    Q_OBJECT

public:
    DesktopGoogleLoginView(
        const WebGetStartedServices& services, QString handoffId, QWidget* parent = nullptr);

protected:
    QCoro::Task<std::optional<QString>> finish(QString handoffId) override;
};

} // namespace zentavo
