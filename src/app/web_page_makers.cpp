/*
 * Builds the table of page makers for the web routes, each a closure that constructs a fresh
 * screen when it is called. The service bundles are fetched from the registry once, while the
 * table is built, and the closures keep plain pointers to them. Building a page therefore does no
 * registry lookup, but the bundles must stay alive and at the same address for as long as a maker
 * can be called. Values that come with a route are passed as arguments at call time and are not
 * stored in the table.
 */
#include "app/web_page_makers.h"

#include "app/feature_views.h"
#include "app/main_screen_page_makers.h"
#include "app/service_registry.h"
#include "ui/account_settings/account_settings_screen_mobile_web.h"
#include "ui/account_settings/account_settings_services.h"
#include "ui/auth/auth_services.h"
#include "ui/auth/auth_view.h"
#include "ui/child_details/avatar_details_tabs.h"
#include "ui/child_details/child_details_services.h"
#include "ui/email_link/confirmation_email_view.h"
#include "ui/email_link/email_link_services.h"
#include "ui/email_link/one_off_action_view.h"
#include "ui/email_link/qr_code_education.h"
#include "ui/onboarding/onboarding_services.h"
#include "ui/onboarding/onboarding_view.h"
#include "ui/settings_redirect/redirect_to_settings_notifications.h"
#include "ui/settings_redirect/settings_redirect_services.h"
#include "ui/splash/splash_services.h"
#include "ui/splash/web_spinner_page.h"
#include "ui/splash/web_splash_view.h"
#include "ui/super_admin/super_admin_dashboard_view.h"
#include "ui/super_admin/super_admin_services.h"
#include "ui/user_settings/mobile_avatar_settings_view.h"
#include "ui/user_settings/user_settings_services.h"
#include "ui/web_get_started/desktop_apple_login_view.h"
#include "ui/web_get_started/desktop_google_login_view.h"
#include "ui/web_get_started/onboarding_finish_web.h"
#include "ui/web_get_started/web_get_started_services.h"

namespace zentavo {

// Feature views are registered first, before a bundle is fetched or the main screen's maker is
// built. The closures must not capture the parameter or the locals by reference, because the
// returned table outlives this call.
WebPages webPageMakers(ServiceRegistry& services)
{
    WebPages pages;
    registerFeatureViews(services);
    pages.spinner = [] { return std::make_unique<WebSpinnerPage>(); };
    // The pointer is taken from the reference that get() returns and is then captured by value.
    // The closure copies the pointer, not the bundle, and owns nothing.
    const SplashServices* splash = &services.get<SplashServices>();
    pages.splash = [splash] { return std::make_unique<WebSplashView>(*splash); };
    const SettingsRedirectServices* redirect = &services.get<SettingsRedirectServices>();
    pages.redirectToSettingsNotifications
        = [redirect] { return std::make_unique<RedirectToSettingsNotifications>(*redirect); };
    pages.mainScreen = webMainScreenMaker(services);
    // The route's argument is a map with "index" and "avatarId".
    const UserSettingsServices* userSettings = &services.get<UserSettingsServices>();
    // The argument arrives as an untyped QVariant, and argsFrom turns it into the view's own
    // arguments on each call, so this maker needs no knowledge of the map's keys.
    pages.mobileAvatarSettings = [userSettings](const QVariant& argument) {
        return std::make_unique<MobileAvatarSettingsView>(
            *userSettings, MobileAvatarSettingsView::argsFrom(argument));
    };
    const AccountSettingsServices* settings = &services.get<AccountSettingsServices>();
    // This route takes no argument, so the screen opens on the GENERAL section each time.
    pages.accountSettings = [settings] {
        return std::make_unique<AccountSettingsScreenMobileWeb>(*settings, SettingsViewEnum::GENERAL);
    };
    const ChildDetailsServices* childDetails = &services.get<ChildDetailsServices>();
    pages.avatarDetails = [childDetails](const QString& avatarId) {
        return std::make_unique<AvatarDetailsTabs>(*childDetails, avatarId, AvatarDetailsTabs::Variant::web);
    };
    const OnboardingServices* onboarding = &services.get<OnboardingServices>();
    pages.onboarding = [onboarding] { return std::make_unique<OnboardingView>(*onboarding); };
    const AuthServices* auth = &services.get<AuthServices>();
    // An absent handoffId is passed on as an empty optional, which leaves the view able to tell
    // "none given" from an empty text.
    pages.auth = [auth](bool signUp, const std::optional<QString>& handoffId) {
        return std::make_unique<AuthView>(*auth, signUp, handoffId);
    };
    // One bundle serves three makers: both desktop login pages and the page that finishes
    // onboarding.
    const WebGetStartedServices* getStarted = &services.get<WebGetStartedServices>();
    pages.desktopGoogleLogin = [getStarted](const QString& id) {
        return std::make_unique<DesktopGoogleLoginView>(*getStarted, id);
    };
    pages.desktopAppleLogin = [getStarted](const QString& id) {
        return std::make_unique<DesktopAppleLoginView>(*getStarted, id);
    };
    pages.onboardingFinish = [getStarted] { return std::make_unique<OnboardingFinishWeb>(*getStarted); };
    const EmailLinkServices* links = &services.get<EmailLinkServices>();
    // Both values are optional and are handed on unchanged, so the view has to cope with either
    // one missing.
    pages.confirmEmail
        = [links](const std::optional<QString>& id, const std::optional<QString>& innerVerify) {
              return std::make_unique<ConfirmationEmailView>(*links, id, innerVerify);
          };
    pages.oneOffAction = [links](const WebPages::OneOffAction& action) {
        return std::make_unique<OneOffActionView>(*links, action);
    };
    pages.qrCodeEducation = [] { return std::make_unique<QRCodeEducation>(); };
    // The staff console's seven routes: one frame, its page chosen from the address's path.
    const SuperAdminServices* console = &services.get<SuperAdminServices>();
    pages.superAdminDashboard = [console] { return std::make_unique<SuperAdminDashboardView>(*console); };
    return pages;
}

} // namespace zentavo
