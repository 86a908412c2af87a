#pragma once

#include "ui/web_get_started/desktop_provider_login_view.h"

namespace zentavo {

// The browser page of a desktop's Apple sign-in ("/desktop_apple_login", given the hand-off id).
class DesktopAppleLoginView : public DesktopProviderLoginView {
    Q_OBJECT

public:
    DesktopAppleLoginView(
        const WebGetStartedServices& services, QString handoffId, QWidget* parent = nullptr);

protected:
    QCoro::Task<std::optional<QString>> finish(QString handoffId) override;
};

} // namespace zentavo
