#include "app/web_page_makers.h"

#include "app/feature_views.h"
#include "app/main_screen_page_makers.h"
#include "app/service_registry.h"
#include "app/web_placeholder_pages.h"
#include "ui/child_details/avatar_details_tabs.h"
#include "ui/child_details/child_details_services.h"
#include "ui/settings_redirect/redirect_to_settings_notifications.h"
#include "ui/settings_redirect/settings_redirect_services.h"
#include "ui/splash/splash_services.h"
#include "ui/splash/web_splash_view.h"

namespace zentavo {

WebPages webPageMakers(ServiceRegistry& services)
{
    WebPages pages = webPlaceholderPages();
    registerFeatureViews(services);
    const SplashServices* splash = &services.get<SplashServices>();
    pages.splash = [splash] { return std::make_unique<WebSplashView>(*splash); };
    const SettingsRedirectServices* redirect = &services.get<SettingsRedirectServices>();
    pages.redirectToSettingsNotifications
        = [redirect] { return std::make_unique<RedirectToSettingsNotifications>(*redirect); };
    pages.mainScreen = webMainScreenMaker(services);
    const ChildDetailsServices* childDetails = &services.get<ChildDetailsServices>();
    pages.avatarDetails = [childDetails](const QString& avatarId) {
        return std::make_unique<AvatarDetailsTabs>(*childDetails, avatarId, AvatarDetailsTabs::Variant::web);
    };
    return pages;
}

} // namespace zentavo
