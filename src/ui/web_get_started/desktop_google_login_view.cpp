#include "ui/web_get_started/desktop_google_login_view.h"

#include "services/auth_service.h"
#include "ui/web_get_started/web_get_started_services.h"
#include "widgets/theme/get_started_styles.h"

namespace zentavo {

DesktopGoogleLoginView::DesktopGoogleLoginView(
    const WebGetStartedServices& services, QString handoffId, QWidget* parent)
    : DesktopProviderLoginView(services, std::move(handoffId),
        Provider {
            .viewName = QStringLiteral("DesktopGoogleLoginView"),
            .continueKey = "continue_with_google_login",
            .buttonKey = QStringLiteral("btn_google_login_new"),
            .buttonId = QStringLiteral("tid_google_login_btn"),
            .logo = GetStartedStyles::googleLogo,
            .errorId = QStringLiteral("tid_google_login_error"),
            .showsClosedPopup = true,
        },
        parent)
{
}

QCoro::Task<std::optional<QString>> DesktopGoogleLoginView::finish(QString handoffId)
{
    return services_.authService.googleWebSignIn(std::move(handoffId));
}

} // namespace zentavo

#include "moc_desktop_google_login_view.cpp"
