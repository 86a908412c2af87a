#include "support/ui/onboarding_rig.h"

#include "foundation/app_shared_preferences.h"
#include "foundation/firebase_analytics_service.h"
#include "foundation/log_service.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "support/cloud/store_fixture.h"
#include "support/widgets/navigation_fixture.h"
#include "ui/onboarding/onboarding_view.h"
#include "widgets/navigation/desktop_router.h"
#include "widgets/navigation/navigator.h"

namespace zentavo {

OnboardingRig::OnboardingRig()
{
    AppSharedPreferences::setEnvForTesting(
        DocumentMap { { QStringLiteral("buildType"), QStringLiteral("prod") },
            { QStringLiteral("websiteUrl"), QStringLiteral("https://zentavo.test") } });
    analytics = std::make_unique<FirebaseAnalyticsService>(nullptr, sink);
    screen.pins.putFamily(false);
    screen.pins.putAccount(true);
    services = std::make_unique<OnboardingServices>(OnboardingServices {
        .authService = *screen.pins.authService,
        .accounts = *screen.pins.hub.accounts,
        .templates = *screen.pins.hub.templates,
        .hub = *screen.pins.hub.hub,
        .holder = screen.pins.holder(),
        .preferences = screen.pins.preferences(),
        .localisation = *screen.localisation,
        .time = screen.pins.time(),
        .log = LogService::instance(),
        .urls = screen.pins.urls,
        .regionCode = [] { return QStringLiteral("GB"); },
    });
    screen.pins.holder().publishAccountId(PinFamily::account);
}

OnboardingRig::~OnboardingRig()
{
    AppSharedPreferences::setEnvForTesting(DocumentMap {});
}

void OnboardingRig::store(const OnboardingEntity& record)
{
    StoreFixture::await(screen.pins.preferences().setOnboard(record.toJson()));
}

std::optional<DocumentMap> OnboardingRig::stored()
{
    return StoreFixture::await(screen.pins.preferences().getOnboard());
}

OnboardingView* OnboardingRig::open()
{
    DesktopPages pages = NavigationFixture::namedPages();
    const OnboardingServices* onboarding = services.get();
    pages.onboarding = [onboarding] { return std::make_unique<OnboardingView>(*onboarding); };
    screen.desktopRouter = std::make_unique<DesktopRouter>(screen.pins.holder(), std::move(pages));
    DesktopRouter* router = screen.desktopRouter.get();
    screen.mountNavigator(
        [router](const RouteSettings& settings) { return router->generateRoute(settings); });
    screen.navigator->pushNamed(DesktopRouter::onboardingRoute);
    screen.navigator->show();
    return view();
}

OnboardingView* OnboardingRig::view() const
{
    return qobject_cast<OnboardingView*>(screen.topPage());
}

bool OnboardingRig::ready()
{
    return advanceUntil([this] { return view() && view()->currentPage(); });
}

} // namespace zentavo
