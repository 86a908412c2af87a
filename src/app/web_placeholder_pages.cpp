/*
 * Fills the same page table as the real web build, but with placeholders that show a route name
 * and the values the route received. Routes without arguments go through page(), which returns a
 * ready closure; the others use their own lambdas, which format their arguments with given(). No
 * services are needed, so the table can be built without a registry.
 */
#include "app/web_placeholder_pages.h"

#include "app/placeholder_page.h"

#include "widgets/navigation/desktop_router.h"
#include "widgets/navigation/web_router.h"

namespace zentavo {

namespace {

// The detail is optional; page() leaves it out and so passes an empty text.
std::unique_ptr<QWidget> webPlaceholderPagesPlaceholder(const QString& route, const QString& detail = {})
{
    return std::make_unique<PlaceholderPage>(route, detail);
}

// A missing value is written as the word null, while an empty one leaves nothing after the colon:
// "uuid: null" against "uuid: ". A plain QString argument also works, since it converts to the
// optional.
QString given(const QString& name, const std::optional<QString>& value)
{
    return name + QStringLiteral(": ") + value.value_or(QStringLiteral("null"));
}

// The route is captured by copy, because the closure is called after this function has returned
// and the reference may by then be gone.
WebPages::Page page(const QString& route)
{
    return [route] { return webPlaceholderPagesPlaceholder(route); };
}

} // namespace

WebPages webPlaceholderPages()
{
    WebPages pages;
    pages.spinner = page(WebRouter::spinnerRoute);
    pages.accountSettings = page(WebRouter::accountSettingsRoute);
    // A sign-up without a hand-off shows "signup: true uuid: null".
    pages.auth = [](bool signUp, const std::optional<QString>& handoffId) {
        return webPlaceholderPagesPlaceholder(DesktopRouter::authRoute,
            given(QStringLiteral("signup"), signUp ? QStringLiteral("true") : QStringLiteral("false"))
                + QLatin1Char(' ') + given(QStringLiteral("uuid"), handoffId));
    };
    pages.onboarding = page(DesktopRouter::onboardingRoute);
    pages.onboardingFinish = page(WebRouter::onboardingFinishRoute);
    pages.redirectToSettingsNotifications = page(WebRouter::openSettingsNotificationsRoute);
    pages.oneOffAction = [](const WebPages::OneOffAction& action) {
        // The e-mail address and the hash are not shown.
        return webPlaceholderPagesPlaceholder(WebRouter::oneOffActionRoute,
            given(QStringLiteral("act"), action.action) + QLatin1Char(' ')
                + given(QStringLiteral("did"), action.deviceId));
    };
    // The hand-off id is required on this route and the next, so null cannot appear in their
    // detail, unlike on the auth and confirmation routes.
    pages.desktopGoogleLogin = [](const QString& handoffId) {
        return webPlaceholderPagesPlaceholder(
            WebRouter::desktopGoogleLoginRoute, given(QStringLiteral("uuid"), handoffId));
    };
    pages.desktopAppleLogin = [](const QString& handoffId) {
        return webPlaceholderPagesPlaceholder(
            WebRouter::desktopAppleLoginRoute, given(QStringLiteral("uuid"), handoffId));
    };
    pages.confirmEmail
        = [](const std::optional<QString>& handoffId, const std::optional<QString>& innerVerify) {
              return webPlaceholderPagesPlaceholder(WebRouter::confirmEmailRoute,
                  given(QStringLiteral("uuid"), handoffId) + QLatin1Char(' ')
                      + given(QStringLiteral("inner_verify"), innerVerify));
          };
    pages.qrCodeEducation = page(WebRouter::qrCodeEducationRoute);
    // This label and the dashboard's are literal names rather than route constants of a router.
    pages.mainScreen = page(QStringLiteral("WebMainScreen"));
    pages.avatarDetails = [](const QString& avatarId) {
        return webPlaceholderPagesPlaceholder(
            DesktopRouter::avatarDetailsRoute, given(QStringLiteral("av"), avatarId));
    };
    pages.mobileAvatarSettings = [](const QVariant& arguments) {
        return webPlaceholderPagesPlaceholder(DesktopRouter::mobileAvatarSettingsRoute, arguments.toString());
    };
    pages.superAdminDashboard = page(QStringLiteral("SuperAdminDashboardView"));
    pages.splash = page(WebRouter::initialRoute);
    return pages;
}

} // namespace zentavo
