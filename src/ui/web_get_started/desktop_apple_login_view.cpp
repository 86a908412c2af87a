#include "ui/web_get_started/desktop_apple_login_view.h"

#include "services/auth_service.h"
#include "ui/web_get_started/web_get_started_services.h"
#include "widgets/theme/get_started_styles.h"

namespace zentavo {

DesktopAppleLoginView::DesktopAppleLoginView(
    const WebGetStartedServices& services, QString handoffId, QWidget* parent)
    : DesktopProviderLoginView(services, std::move(handoffId),
        Provider {
            .viewName = QStringLiteral("DesktopAppleLoginView"),
            .continueKey = "continue_with_apple_login",
            .buttonKey = QStringLiteral("proceed_with_apple"),
            .buttonId = QStringLiteral("page_login::proceed_with_apple"),
            .logo = GetStartedStyles::appleLogo,
            .errorId = QStringLiteral("tid_apple_login_error"),
            .showsClosedPopup = false,
        },
        parent)
{
}

QCoro::Task<std::optional<QString>> DesktopAppleLoginView::finish(QString handoffId)
{
    return services_.authService.appleDesktopSignInFinish(std::move(handoffId));
}

} // namespace zentavo

#include "moc_desktop_apple_login_view.cpp"
