#include "support/ui/screen_rig.h"

#include "cloud/localisation_service_new.h"
#include "foundation/cached_preferences.h"
#include "foundation/log_service.h"
#include "hub/desktop_service.h"
#include "hub/device_id_service.h"
#include "services/device_service.h"
#include "support/foundation/finish_task.h"
#include "support/widgets/navigation_fixture.h"
#include "ui/setup_device/setup_device_view.h"
#include "ui/splash/desktop_post_login.h"
#include "ui/splash/desktop_splash_view.h"
#include "ui/splash/web_splash_view.h"
#include "widgets/navigation/desktop_router.h"
#include "widgets/navigation/navigation_service.h"
#include "widgets/navigation/navigator.h"
#include "widgets/navigation/web_router.h"

#include <QVBoxLayout>

namespace zentavo {

namespace {

std::unique_ptr<QWidget> namedPage(const QString& name)
{
    auto page = std::make_unique<QWidget>();
    page->setObjectName(name);
    return page;
}

WebPages namedWebPages()
{
    const auto page = [](const QString& name) { return [name] { return namedPage(name); }; };
    WebPages pages;
    pages.spinner = page(QStringLiteral("spinner"));
    pages.accountSettings = page(QStringLiteral("accountSettings"));
    pages.auth = [](bool, const std::optional<QString>&) { return namedPage(QStringLiteral("auth")); };
    pages.onboarding = page(QStringLiteral("onboarding"));
    pages.onboardingFinish = page(QStringLiteral("onboardingFinish"));
    pages.redirectToSettingsNotifications = page(QStringLiteral("settingsNotifications"));
    pages.oneOffAction
        = [](const WebPages::OneOffAction&) { return namedPage(QStringLiteral("oneOffAction")); };
    pages.desktopGoogleLogin = [](const QString&) { return namedPage(QStringLiteral("googleLogin")); };
    pages.desktopAppleLogin = [](const QString&) { return namedPage(QStringLiteral("appleLogin")); };
    pages.confirmEmail = [](const std::optional<QString>&, const std::optional<QString>&) {
        return namedPage(QStringLiteral("confirmEmail"));
    };
    pages.qrCodeEducation = page(QStringLiteral("qrCodeEducation"));
    pages.mainScreen = page(QStringLiteral("mainScreen"));
    pages.avatarDetails = [](const QString&) { return namedPage(QStringLiteral("avatarDetails")); };
    pages.mobileAvatarSettings = [](const QVariant&) { return namedPage(QStringLiteral("avatarSettings")); };
    pages.superAdminDashboard = page(QStringLiteral("superAdminDashboard"));
    return pages;
}

} // namespace

ScreenRig::ScreenRig(std::optional<QString> language)
    : pins(PinServicesRig::defaultNowMs, [language](CachedPreferences& prefs) {
        if (language)
            prefs.setString(QStringLiteral("language"), *language);
    })
{
    host.setAnswer(QStringLiteral("getOrCreateDeviceId"), NativeReply::value(hostDeviceId));
    desktop = std::make_unique<DesktopService>(host);
    deviceIds = std::make_unique<DeviceIdService>(host);
    finish(deviceIds->fetchOrCreate());
    LogService& log = LogService::instance();
    devices = std::make_unique<DeviceService>(DeviceService::Dependencies {
        .database = pins.hub.store.admin,
        .ids = pins.holder(),
        .writer = pins.holder(),
        .log = log,
        .time = pins.time(),
        .preferences = pins.preferences(),
        .deviceIds = *deviceIds,
    });
    localisation = std::make_unique<LocalisationServiceNew>(pins.hub.store.admin, pins.preferences(),
        std::shared_ptr<HttpClient>(&pins.hub.http, [](HttpClient*) {}),
        LocalisationServiceNew::Settings { DocumentMap {},
            pins.hub.clocked.dir.filePath(QStringLiteral("texts")), QStringLiteral("1.0.0") });
    SelectedDependenciesService& hub = pins.startHub(desktop.get());
    splash = std::make_unique<SplashServices>(SplashServices {
        .localisation = *localisation,
        .auth = pins.auth,
        .authService = *pins.authService,
        .holder = pins.holder(),
        .hub = hub,
        .preferences = pins.preferences(),
        .log = log,
        .devices = devices.get(),
        .deviceIds = deviceIds.get(),
        .native = &desktop->desktopNativeBridge(),
    });
    setup = std::make_unique<SetupDeviceServices>(
        SetupDeviceServices { .holder = pins.holder(), .hub = hub, .devices = *devices, .log = log });
}

ScreenRig::~ScreenRig()
{
    if (NavigationService::instance().context() == navigator)
        NavigationService::instance().mount(nullptr, {});
    delete navigator;
    testing::WidgetTestWindow::settle();
}

Navigator& ScreenRig::startDesktop(const QString& route, const QVariant& arguments)
{
    DesktopPages pages = NavigationFixture::namedPages();
    const SplashServices* splashServices = splash.get();
    const SetupDeviceServices* setupServices = setup.get();
    pages.splash = [splashServices] { return std::make_unique<DesktopSplashView>(*splashServices); };
    pages.postLogin = [splashServices] { return std::make_unique<DesktopPostLogin>(*splashServices); };
    pages.setupDevice = [setupServices](const Device& device) {
        return std::make_unique<SetupDeviceView>(*setupServices, device);
    };
    desktopRouter = std::make_unique<DesktopRouter>(pins.holder(), std::move(pages));
    DesktopRouter* router = desktopRouter.get();
    navigator
        = new Navigator([router](const RouteSettings& settings) { return router->generateRoute(settings); },
            pins.window->page());
    auto* layout = new QVBoxLayout(pins.window->page());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(navigator);
    GlobalDataHolder* holder = &pins.holder();
    NavigationService::instance().mount(navigator, [holder] { return holder; });
    navigator->pushNamed(route, arguments);
    navigator->show();
    return *navigator;
}

Navigator& ScreenRig::startWeb(const std::function<void(WebPages&)>& adjust)
{
    WebPages pages = namedWebPages();
    const SplashServices* splashServices = splash.get();
    pages.splash = [splashServices] { return std::make_unique<WebSplashView>(*splashServices); };
    if (adjust)
        adjust(pages);
    webRouter = std::make_unique<WebRouter>(
        pins.holder(), std::move(pages), [] { return Principal::signedOut(); }, LogService::instance());
    WebRouter* router = webRouter.get();
    navigator
        = new Navigator([router](const RouteSettings& settings) { return router->generateRoute(settings); },
            pins.window->page());
    auto* layout = new QVBoxLayout(pins.window->page());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(navigator);
    GlobalDataHolder* holder = &pins.holder();
    NavigationService::instance().mount(navigator, [holder] { return holder; });
    navigator->pushNamed(WebRouter::initialRoute);
    navigator->show();
    return *navigator;
}

void ScreenRig::mountNavigator(Navigator::RouteFactory routes)
{
    navigator = new Navigator(std::move(routes), pins.window->page());
    auto* layout = new QVBoxLayout(pins.window->page());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(navigator);
    GlobalDataHolder* holder = &pins.holder();
    NavigationService::instance().mount(navigator, [holder] { return holder; });
}

QString ScreenRig::topRoute() const
{
    if (!navigator)
        return {};
    const std::optional<RouteSettings> top = navigator->currentRouteSettings();
    return top ? top->name : QString();
}

QWidget* ScreenRig::topPage() const
{
    return navigator ? navigator->currentPage() : nullptr;
}

Device ScreenRig::localDevice() const
{
    return devices->getLocalDevice();
}

} // namespace zentavo
