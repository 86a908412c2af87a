/*
 * Sets up real routing over dummy pages: the navigator asks the router for a route, and the router
 * builds a bare widget whose object name tells which page was chosen and with what arguments.
 * Tests navigate, then read topPage() or section() back as text. The preferences, time service,
 * holder, router and navigator are made in that order, since the later ones take the earlier ones.
 */
#include "support/widgets/navigation_fixture.h"

#include "model/device.h"
#include "widgets/navigation/navigation_service.h"

#include <QWidget>

namespace zentavo {

namespace {

std::unique_ptr<QWidget> named(const QString& name)
{
    auto page = std::make_unique<QWidget>();
    page->setObjectName(name);
    return page;
}

} // namespace

DesktopPages NavigationFixture::namedPages()
{
    DesktopPages pages;
    pages.splash = [] { return named(QStringLiteral("splash")); };
    pages.auth = [](bool signUp, const std::optional<QString>& handoffId) {
        // signUp true without a handoff id gives "auth signUp=true handoff=none".
        return named(QStringLiteral("auth signUp=%1 handoff=%2")
                         .arg(signUp ? QStringLiteral("true") : QStringLiteral("false"),
                             handoffId.value_or(QStringLiteral("none"))));
    };
    pages.postLogin = [] { return named(QStringLiteral("postLogin")); };
    pages.onboarding = [] { return named(QStringLiteral("onboarding")); };
    pages.setupDevice
        = [](const Device& device) { return named(QStringLiteral("setupDevice ") + device.id()); };
    pages.selectUser = [] { return named(QStringLiteral("selectUser")); };
    pages.mainScreen = [] { return named(QStringLiteral("mainScreen")); };
    pages.avatarDetails
        = [](const QString& avatarId) { return named(QStringLiteral("avatarDetails ") + avatarId); };
    pages.mobileAvatarSettings = [](const QVariant& arguments) {
        return named(QStringLiteral("mobileAvatarSettings ") + arguments.toString());
    };
    return pages;
}

NavigationFixture::NavigationFixture()
{
    preferences = std::make_unique<AppSharedPreferences>();
    preferences->initialize(folder.path());
    timeService = std::make_unique<TimeService>(*preferences);
    holder = std::make_unique<GlobalDataHolder>(*timeService, *preferences);
    DesktopPages pages = namedPages();
    const std::shared_ptr<int> builds = builds_;
    // Copied first, since the entry is about to be replaced by a lambda that calls it; the counter
    // is shared, so the lambda needs no pointer to the fixture.
    const DesktopPages::Page main = pages.mainScreen;
    pages.mainScreen = [builds, main] {
        ++*builds;
        return main();
    };
    router = std::make_unique<DesktopRouter>(*holder, std::move(pages));
    navigator = std::make_unique<Navigator>(
        [this](const RouteSettings& settings) { return router->generateRoute(settings); });
    GlobalDataHolder* const held = holder.get();
    NavigationService::instance().mount(navigator.get(), [held] { return held; });
}

NavigationFixture::~NavigationFixture()
{
    // Unmounted before the members go, as the service was given raw pointers to the navigator and
    // the holder.
    NavigationService::instance().mount(nullptr, {});
}

QString NavigationFixture::topPage() const
{
    const QWidget* page = navigator->currentPage();
    return page ? page->objectName() : QString();
}

QString NavigationFixture::section()
{
    // The first entry is the route and the last its arguments, turned to text through
    // DocumentValue.
    const std::optional<GlobalDataHolder::DesktopSection>& current = holder->desktopSection().currentValue();
    if (!current)
        return QStringLiteral("none");
    return current->first() + QLatin1Char(' ') + DocumentValue(current->last()).toString();
}

} // namespace zentavo
