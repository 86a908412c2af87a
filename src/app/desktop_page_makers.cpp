#include "app/desktop_page_makers.h"

#include "app/feature_views.h"
#include "app/main_screen_page_makers.h"
#include "app/service_registry.h"
#include "model/device.h"
#include "ui/auth/auth_services.h"
#include "ui/auth/auth_view.h"
#include "ui/child_details/avatar_details_tabs.h"
#include "ui/child_details/child_details_services.h"
#include "ui/onboarding/onboarding_services.h"
#include "ui/onboarding/onboarding_view.h"
#include "ui/select_user/desktop_select_user_view.h"
#include "ui/select_user/select_user_services.h"
#include "ui/setup_device/setup_device_services.h"
#include "ui/setup_device/setup_device_view.h"
#include "ui/splash/desktop_post_login.h"
#include "ui/splash/desktop_splash_view.h"
#include "ui/splash/splash_services.h"
#include "ui/user_settings/mobile_avatar_settings_view.h"
#include "ui/user_settings/user_settings_services.h"

namespace zentavo {

DesktopPages desktopPageMakers(ServiceRegistry& services)
{
    DesktopPages pages;
    registerFeatureViews(services);
    const SplashServices* splash = &services.get<SplashServices>();
    const SetupDeviceServices* setup = &services.get<SetupDeviceServices>();
    pages.splash = [splash] { return std::make_unique<DesktopSplashView>(*splash); };
    const OnboardingServices* onboarding = &services.get<OnboardingServices>();
    pages.onboarding = [onboarding] { return std::make_unique<OnboardingView>(*onboarding); };
    const AuthServices* auth = &services.get<AuthServices>();
    pages.auth = [auth](bool signUp, const std::optional<QString>& handoffId) {
        return std::make_unique<AuthView>(*auth, signUp, handoffId);
    };
    pages.postLogin = [splash] { return std::make_unique<DesktopPostLogin>(*splash); };
    const ChildDetailsServices* childDetails = &services.get<ChildDetailsServices>();
    pages.avatarDetails = [childDetails](const QString& avatarId) {
        return std::make_unique<AvatarDetailsTabs>(
            *childDetails, avatarId, AvatarDetailsTabs::Variant::desktop);
    };
    pages.setupDevice
        = [setup](const Device& device) { return std::make_unique<SetupDeviceView>(*setup, device); };
    const SelectUserServices* selectUser = &services.get<SelectUserServices>();
    pages.selectUser = [selectUser] { return std::make_unique<DesktopSelectUserView>(*selectUser); };
    pages.mainScreen = desktopMainScreenMaker(services);
    // The route's argument is a map with "index" and "avatarId".
    const UserSettingsServices* userSettings = &services.get<UserSettingsServices>();
    pages.mobileAvatarSettings = [userSettings](const QVariant& argument) {
        return std::make_unique<MobileAvatarSettingsView>(
            *userSettings, MobileAvatarSettingsView::argsFrom(argument));
    };
    return pages;
}

} // namespace zentavo
