#include "foundation/secure_platform.h"
#include "support/widgets/navigation_fixture.h"
#include "widgets/navigation/navigation_service.h"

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
    void desktopOperationsOnlyOnTheDesktopHost();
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

void TestNavigationService::desktopOperationsOnlyOnTheDesktopHost()
{
    NavigationFixture f;
    SecurePlatform::ScopedOverride web(SecurePlatform::Kind::Web);
    f.navigator->pushNamed(QStringLiteral("/auth"));
    service().navigateToDashboard();
    service().navigateToEvents(mapOf(QStringLiteral("filterByDeviceId"), QStringLiteral("d1")));
    service().navigateToAvatarDetails(QStringLiteral("a1"));
    service().navigateToSplash();
    QCOMPARE(names(*f.navigator), QStringList { QStringLiteral("/auth") });
    QCOMPARE(f.section(), QStringLiteral("none"));
    QVERIFY(service().replaceTo(QStringLiteral("/")));
    QCOMPARE(names(*f.navigator), QStringList { QStringLiteral("/") });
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
