#include "foundation/log_service.h"
#include "foundation/secure_platform.h"
#include "support/widgets/navigation_fixture.h"
#include "widgets/navigation/navigation_service.h"
#include "widgets/navigation/web_router.h"

#include <QSignalSpy>
#include <QTest>

using namespace zentavo;

namespace {

NavigationService& service()
{
    return NavigationService::instance();
}

DocumentMap mapOf(const QString& key, const QString& value)
{
    DocumentMap map;
    map.insert(key, DocumentValue(value));
    return map;
}

QStringList names(const Navigator& navigator)
{
    QStringList list;
    for (const RouteSettings& settings : navigator.routeStack())
        list.append(settings.name);
    return list;
}

std::unique_ptr<QWidget> named(const QString& name)
{
    auto page = std::make_unique<QWidget>();
    page->setObjectName(name);
    return page;
}

// The web build's route table over pages that say what they are, on the fixture's selection,
// with its own navigator mounted on the navigation service; a parent of "acc1" signed in.
struct WebNavigation {
    explicit WebNavigation(NavigationFixture& f)
        : log([] { return nullptr; })
        , router(
              *f.holder, pages(), [] { return signedIn(); }, log)
        , navigator([this](const RouteSettings& settings) { return router.generateRoute(settings); })
    {
        log.setSink([](const QString&) {});
        GlobalDataHolder* const held = f.holder.get();
        held->accountId().add(QStringLiteral("acc1"));
        NavigationService::instance().mount(&navigator, [held] { return held; });
    }
    static WebPages pages()
    {
        WebPages pages;
        pages.auth = [](bool, const std::optional<QString>&) { return named(QStringLiteral("auth")); };
        pages.mainScreen = [] { return named(QStringLiteral("webMain")); };
        pages.avatarDetails = [](const QString& id) { return named(QStringLiteral("avatarDetails ") + id); };
        pages.splash = [] { return named(QStringLiteral("webSplash")); };
        return pages;
    }
    static Principal signedIn()
    {
        return Principal::user(QStringLiteral("uid1"),
            DocumentMap { { QStringLiteral("account_id"), DocumentValue(QStringLiteral("acc1")) } });
    }
    QString top() const
    {
        const QWidget* page = navigator.currentPage();
        return page ? page->objectName() : QString();
    }

    LogService log;
    WebRouter router;
    Navigator navigator;
};

} // namespace

class TestNavigationService : public QObject {
    Q_OBJECT

private slots:
    void dashboardBeforeTheMainScreenEmptiesTheStack();
    void sectionSwitchWhileTheMainScreenShowsPublishes();
    void goalsAlwaysCarryTheFirstTab_data();
    void goalsAlwaysCarryTheFirstTab();
    void afterAvatarDetailsASectionIsPushedAgain();
    void avatarDetailsOnlyOncePerAvatarOnTop();
    void splashEmptiesTheStackEvenWithASection();
    void nothingWithoutANavigator();
    void theWebBuildSwitchesSectionsAndOpensDetailsByAddress();
    void replaceToReportsTheRemoval();
};

void TestNavigationService::dashboardBeforeTheMainScreenEmptiesTheStack()
{
    NavigationFixture f;
    f.navigator->pushNamed(QStringLiteral("/"));
    f.navigator->pushNamed(QStringLiteral("/auth"));
    service().navigateToDashboard();
    QCOMPARE(names(*f.navigator), QStringList { QStringLiteral("/main") });
    QCOMPARE(f.topPage(), QStringLiteral("mainScreen"));
    QCOMPARE(f.section(), QStringLiteral("/main {}"));
    QCOMPARE(service().getCurrentRoute(), std::optional<QString>(QStringLiteral("/main")));
}

void TestNavigationService::sectionSwitchWhileTheMainScreenShowsPublishes()
{
    NavigationFixture f;
    service().navigateToDashboard();
    const int builds = f.builds();
    service().navigateToDevices(mapOf(QStringLiteral("redirectDeviceId"), QStringLiteral("d1")));
    QCOMPARE(names(*f.navigator), QStringList { QStringLiteral("/main") });
    QCOMPARE(f.builds(), builds);
    QCOMPARE(f.section(), QStringLiteral("/devices {redirectDeviceId: d1}"));
    // An account id passed along changes nothing.
    service().navigateToRewards(QStringLiteral("account-1"));
    QCOMPARE(f.section(), QStringLiteral("/rewards {}"));
    // A rebuild of the page keeps the current section, not the one it was opened with.
    f.navigator->rebuildPages();
    QCOMPARE(f.section(), QStringLiteral("/rewards {}"));
}

void TestNavigationService::goalsAlwaysCarryTheFirstTab_data()
{
    QTest::addColumn<bool>("mainScreenShown");
    QTest::newRow("pushed") << false;
    QTest::newRow("published") << true;
}

void TestNavigationService::goalsAlwaysCarryTheFirstTab()
{
    QFETCH(bool, mainScreenShown);
    NavigationFixture f;
    if (mainScreenShown)
        service().navigateToDashboard();
    service().navigateToGoals();
    QCOMPARE(f.section(), QStringLiteral("/goals {initialInnerTabIndex: 0}"));
    QCOMPARE(f.navigator->depth(), 1);
    QCOMPARE(f.navigator->currentRouteSettings()->name,
        mainScreenShown ? QStringLiteral("/main") : QStringLiteral("/goals"));
}

void TestNavigationService::afterAvatarDetailsASectionIsPushedAgain()
{
    NavigationFixture f;
    service().navigateToDashboard();
    service().navigateToAvatarDetails(QStringLiteral("a1"));
    QCOMPARE(f.section(), QStringLiteral("none"));
    QCOMPARE(
        names(*f.navigator), (QStringList { QStringLiteral("/main"), QStringLiteral("/avatar-details") }));
    service().navigateToRewards();
    QCOMPARE(names(*f.navigator), QStringList { QStringLiteral("/rewards") });
    QCOMPARE(f.section(), QStringLiteral("/rewards {}"));
}

void TestNavigationService::avatarDetailsOnlyOncePerAvatarOnTop()
{
    NavigationFixture f;
    f.navigator->pushNamed(QStringLiteral("/desktop_select_user"));
    service().navigateToAvatarDetails(QStringLiteral("a1"));
    service().navigateToAvatarDetails(QStringLiteral("a1"), true);
    QCOMPARE(f.navigator->depth(), 2);
    service().navigateToAvatarDetails(QStringLiteral("a2"));
    QCOMPARE(f.navigator->depth(), 3);
    QCOMPARE(f.topPage(), QStringLiteral("avatarDetails a2"));
    // Going back returns to the page below.
    QVERIFY(f.navigator->pop());
    QCOMPARE(f.topPage(), QStringLiteral("avatarDetails a1"));
}

void TestNavigationService::splashEmptiesTheStackEvenWithASection()
{
    NavigationFixture f;
    service().navigateToDashboard();
    service().navigateToAvatarDetails(QStringLiteral("a1"));
    f.holder->desktopSection().add(GlobalDataHolder::DesktopSection(QStringLiteral("/main"), {}));
    service().navigateToSplash();
    QCOMPARE(names(*f.navigator), QStringList { QStringLiteral("/") });
}

void TestNavigationService::nothingWithoutANavigator()
{
    std::unique_ptr<NavigationFixture> f = std::make_unique<NavigationFixture>();
    f->navigator.reset();
    QVERIFY(!service().context());
    QVERIFY(!service().globalDataHolder());
    QVERIFY(!service().getCurrentRouteSettings());
    QVERIFY(!service().getCurrentRoute());
    QVERIFY(!service().replaceTo(QStringLiteral("/")));
    service().navigateToDashboard();
    service().navigateToAvatarDetails(QStringLiteral("a1"));
    service().navigateToSplash();
    QCOMPARE(f->section(), QStringLiteral("none"));
}

void TestNavigationService::theWebBuildSwitchesSectionsAndOpensDetailsByAddress()
{
    NavigationFixture f;
    SecurePlatform::ScopedOverride web(SecurePlatform::Kind::Web);
    WebNavigation w(f);
    w.navigator.pushNamed(QStringLiteral("/auth"));
    // No web main screen yet: the section's address opens it, the account kept and the
    // arguments whole.
    service().navigateToEvents(mapOf(QStringLiteral("filterByDeviceId"), QStringLiteral("d1")));
    QCOMPARE(names(w.navigator), QStringList { QStringLiteral("/events") });
    QCOMPARE(w.top(), QStringLiteral("webMain"));
    QCOMPARE(f.section(), QStringLiteral("/events {filterByDeviceId: d1}"));
    QCOMPARE(f.holder->accountId().currentValue(), std::optional<QString>(QStringLiteral("acc1")));
    // While it shows, the side menu's and the home button's switches publish the section, and
    // the page path follows.
    service().navigateToRewards(QStringLiteral("acc1"));
    QCOMPARE(names(w.navigator), QStringList { QStringLiteral("/events") });
    QCOMPARE(f.section(), QStringLiteral("/rewards {}"));
    QCOMPARE(f.holder->webPage().currentValue(), std::optional<QString>(QStringLiteral("/rewards")));
    service().navigateToDashboard();
    QCOMPARE(f.section(), QStringLiteral("/main {}"));
    QCOMPARE(f.holder->webPage().currentValue(), std::optional<QString>(QStringLiteral("/main")));
    // A child's details open on top by their address, once for the same child.
    service().navigateToAvatarDetails(QStringLiteral("a 1"));
    service().navigateToAvatarDetails(QStringLiteral("a 1"));
    QCOMPARE(names(w.navigator),
        (QStringList { QStringLiteral("/events"), QStringLiteral("/avatar-details?av=a%201") }));
    QCOMPARE(w.top(), QStringLiteral("avatarDetails a 1"));
    QCOMPARE(f.section(), QStringLiteral("none"));
    // From the details a section opens by its address again.
    service().navigateToGoals();
    QCOMPARE(names(w.navigator), QStringList { QStringLiteral("/goals") });
    QCOMPARE(f.section(), QStringLiteral("/goals {initialInnerTabIndex: 0}"));
    // The splash is the desktop program's alone; the root's own replacement still works.
    service().navigateToSplash();
    QCOMPARE(names(w.navigator), QStringList { QStringLiteral("/goals") });
    QVERIFY(service().replaceTo(QStringLiteral("/auth")));
    QCOMPARE(names(w.navigator), QStringList { QStringLiteral("/auth") });
}

void TestNavigationService::replaceToReportsTheRemoval()
{
    NavigationFixture f;
    PageRoute* route = service().replaceTo(QStringLiteral("/auth"));
    QVERIFY(route);
    QSignalSpy removed(route, &PageRoute::removed);
    QVERIFY(!service().replaceTo(QStringLiteral("/nowhere")));
    QCOMPARE(removed.size(), 0);
    service().replaceTo(QStringLiteral("/"));
    QCOMPARE(removed.size(), 1);
    QCOMPARE(service().globalDataHolder(), f.holder.get());
}

QTEST_MAIN(TestNavigationService)
#include "test_navigation_service.moc"
