#include "app/web_page_makers.h"

#include "app/main_screen_page_makers.h"
#include "app/service_registry.h"
#include "app/web_placeholder_pages.h"
#include "ui/splash/splash_services.h"
#include "ui/splash/web_splash_view.h"

namespace zentavo {

WebPages webPageMakers(ServiceRegistry& services)
{
    WebPages pages = webPlaceholderPages();
    const SplashServices* splash = &services.get<SplashServices>();
    pages.splash = [splash] { return std::make_unique<WebSplashView>(*splash); };
    pages.mainScreen = webMainScreenMaker(services);
    return pages;
}

} // namespace zentavo
