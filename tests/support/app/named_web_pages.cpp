/*
 * Fills the web router's page table with factories that build a bare widget carrying a fixed
 * object name. A test can then tell from that name which factory the router called.
 */
#include "support/app/named_web_pages.h"

#include "widgets/navigation/desktop_router.h"
#include "widgets/navigation/web_router.h"

namespace zentavo {

namespace {

std::unique_ptr<QWidget> named(const QString& name)
{
    auto page = std::make_unique<QWidget>();
    page->setObjectName(name);
    return page;
}

WebPages::Page page(const QString& name)
{
    // The name is captured by value because the factory runs after this call has returned; each
    // run builds a new widget owned by the caller.
    return [name] { return named(name); };
}

} // namespace

WebPages namedWebPages()
{
    WebPages pages;
    pages.spinner = page(WebRouter::spinnerRoute);
    pages.accountSettings = page(WebRouter::accountSettingsRoute);
    // Factories that take arguments need their own lambda, as the helper's takes none. The
    // arguments are dropped, so a page's name shows which route opened but not with what values.
    pages.auth = [](bool, const std::optional<QString>&) { return named(DesktopRouter::authRoute); };
    pages.onboarding = page(DesktopRouter::onboardingRoute);
    pages.onboardingFinish = page(WebRouter::onboardingFinishRoute);
    pages.redirectToSettingsNotifications = page(WebRouter::openSettingsNotificationsRoute);
    pages.oneOffAction = [](const WebPages::OneOffAction&) { return named(WebRouter::oneOffActionRoute); };
    pages.desktopGoogleLogin = [](const QString&) { return named(WebRouter::desktopGoogleLoginRoute); };
    pages.desktopAppleLogin = [](const QString&) { return named(WebRouter::desktopAppleLoginRoute); };
    pages.confirmEmail = [](const std::optional<QString>&, const std::optional<QString>&) {
        return named(WebRouter::confirmEmailRoute);
    };
    pages.qrCodeEducation = page(WebRouter::qrCodeEducationRoute);
    // Named by a literal instead of a router constant, so tests must look for this exact text.
    pages.mainScreen = page(QStringLiteral("WebMainScreen"));
    pages.avatarDetails = [](const QString&) { return named(DesktopRouter::avatarDetailsRoute); };
    pages.mobileAvatarSettings
        = [](const QVariant&) { return named(DesktopRouter::mobileAvatarSettingsRoute); };
    pages.superAdminDashboard = page(QStringLiteral("SuperAdminDashboardView"));
    pages.splash = page(WebRouter::initialRoute);
    return pages;
}

} // namespace zentavo
