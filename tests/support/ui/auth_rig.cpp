/*
 * Mounts the sign-in page behind the real web or desktop router and gives it services whose
 * effects a test can read back. The constructor fixes the platform and environment before it
 * builds anything that may read them; open() then creates the matching router, pushes the route
 * and returns the page on top. Texts may load later, so loaded() is called before checking them.
 * The environment is global to the process, which is why the destructor clears it.
 */
#include "support/ui/auth_rig.h"

#include "foundation/app_shared_preferences.h"
#include "foundation/firebase_analytics_service.h"
#include "foundation/log_service.h"
#include "services/auth_service.h"
#include "services/uuid_service.h"
#include "support/widgets/navigation_fixture.h"
#include "ui/auth/auth_view.h"
#include "widgets/navigation/desktop_router.h"
#include "widgets/navigation/navigator.h"
#include "widgets/navigation/web_router.h"
#include "widgets/overlay/dismissible_toast.h"

namespace zentavo {

namespace {

std::unique_ptr<QWidget> authRigPage(const QString& name)
{
    // The route becomes the object name, by which a test can tell these blank pages apart.
    auto page = std::make_unique<QWidget>();
    page->setObjectName(name);
    return page;
}

} // namespace

QStringList RecordingAnalyticsSink::names() const
{
    QStringList names;
    for (const Event& event : events) {
        // A production build also counts every tap on a control with a test id.
        if (event.name != QLatin1String("UI_ELEMENT_CLICK"))
            names.append(event.name);
    }
    return names;
}

AuthRig::AuthRig(bool web)
{
    // The override lasts as long as this member, and open() later takes its presence as the sign
    // to use the web router.
    if (web)
        platform = std::make_unique<SecurePlatform::ScopedOverride>(SecurePlatform::Kind::Web);
    // The browser pages of the hand-offs are on the web base address.
    AppSharedPreferences::setEnvForTesting(
        DocumentMap { { QStringLiteral("buildType"), QStringLiteral("prod") },
            { QStringLiteral("baseUrl"), QStringLiteral("http://127.0.0.1:8780") } });
    analytics = std::make_unique<FirebaseAnalyticsService>(nullptr, sink);
    services = std::make_unique<AuthServices>(AuthServices {
        .localisation = *screen.localisation,
        .auth = screen.pins.auth,
        .authService = *screen.pins.authService,
        .holder = screen.pins.holder(),
        .hub = *screen.pins.hub.hub,
        .preferences = screen.pins.preferences(),
        .uuids = UUIDService::instance(),
        .log = LogService::instance(),
        .subscribeAuthStateChanges = [this] { ++authStateFollows; },
    });
}

AuthRig::~AuthRig()
{
    // Cancelled first, so that no sign-in change is delivered while the rig is being taken apart.
    signIns.cancel();
    AppSharedPreferences::setEnvForTesting(DocumentMap {});
}

AuthView* AuthRig::open(const QString& route)
{
    // The page factory keeps a plain pointer to the bundle, so the services have to live as long
    // as the router can make pages.
    const AuthServices* auth = services.get();
    const auto makeAuth
        = [auth](bool signUp, const std::optional<QString>& handoffId) -> std::unique_ptr<QWidget> {
        return std::make_unique<AuthView>(*auth, signUp, handoffId);
    };
    if (platform) {
        WebPages pages;
        pages.auth = makeAuth;
        pages.splash = [] { return authRigPage(WebRouter::initialRoute); };
        pages.spinner = [] { return authRigPage(WebRouter::spinnerRoute); };
        pages.onboarding = [] { return authRigPage(DesktopRouter::onboardingRoute); };
        // The router is told that nobody is signed in, whatever the auth fake says, so its
        // decisions start from the signed-out state.
        screen.webRouter = std::make_unique<WebRouter>(
            screen.pins.holder(), std::move(pages), [] { return Principal::signedOut(); },
            LogService::instance());
        WebRouter* router = screen.webRouter.get();
        screen.mountNavigator(
            [router](const RouteSettings& settings) { return router->generateRoute(settings); });
    } else {
        // The other pages are named placeholders; only the sign-in page is real.
        DesktopPages pages = NavigationFixture::namedPages();
        pages.auth = makeAuth;
        screen.desktopRouter = std::make_unique<DesktopRouter>(screen.pins.holder(), std::move(pages));
        DesktopRouter* router = screen.desktopRouter.get();
        screen.mountNavigator(
            [router](const RouteSettings& settings) { return router->generateRoute(settings); });
    }
    // Pushed before the navigator is shown, so the requested page is already there when it
    // appears.
    screen.navigator->pushNamed(route);
    screen.navigator->show();
    return view();
}

AuthView* AuthRig::view() const
{
    // Gives null when the page on top is something else, for example after a redirect or a
    // finished sign-in.
    return qobject_cast<AuthView*>(screen.topPage());
}

bool AuthRig::loaded()
{
    // The view is looked up anew at each check because navigation may replace it during the wait.
    return advanceUntil([this] { return view() && view()->textsLoaded(); });
}

void AuthRig::followSignIns()
{
    // The subscription is kept in a member so that it stays active until the rig is destroyed; the
    // result itself is ignored.
    signIns = screen.pins.authService->autologin([](bool) {});
}

QStringList AuthRig::toastTexts() const
{
    QStringList texts;
    // Searched from the top-level window, since a toast need not be a child of the page that
    // raised it.
    for (DismissibleToast* toast : screen.pins.window->window()->findChildren<DismissibleToast*>())
        texts.append(toast->text());
    return texts;
}

} // namespace zentavo
