#include "foundation/type_error.h"
#include "model/device.h"
#include "support/widgets/navigation_fixture.h"

#include <QTest>
#include <QWidget>

using namespace zentavo;

namespace {

DocumentMap mapOf(const QString& key, const QString& value)
{
    DocumentMap map;
    map.insert(key, DocumentValue(value));
    return map;
}

QString built(NavigationFixture& f, const QString& name, const QVariant& arguments = {})
{
    std::unique_ptr<PageRoute> route = f.router->generateRoute(RouteSettings { name, arguments });
    if (!route)
        return QStringLiteral("<no route>");
    return route->buildPage()->objectName();
}

} // namespace

class TestDesktopRouter : public QObject {
    Q_OBJECT

private slots:
    void routeTable_data();
    void routeTable();
    void sectionSetWhenBuiltWithNoneSet_data();
    void sectionSetWhenBuiltWithNoneSet();
    void sectionKeptWhenOneIsSet();
    void avatarDetailsClearsTheSectionAtGeneration();
    void routeKeepsItsSettings();
    void wrongArgumentTypeFailsWhenBuilt();
};

void TestDesktopRouter::routeTable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("arguments");
    QTest::addColumn<QString>("page");
    QTest::newRow("splash") << "/" << QVariant() << "splash";
    QTest::newRow("sign-in, never sign-up")
        << "/auth" << QVariant(QStringLiteral("x")) << "auth signUp=false handoff=none";
    QTest::newRow("post login") << "/desktop_post_login" << QVariant() << "postLogin";
    QTest::newRow("onboarding") << "/onboarding" << QVariant() << "onboarding";
    QTest::newRow("set-up device") << "/mobile_setup_device"
                                   << QVariant::fromValue(Device(QStringLiteral("d1"), QStringLiteral("PC")))
                                   << "setupDevice d1";
    QTest::newRow("select user") << "/desktop_select_user" << QVariant() << "selectUser";
    for (const QString& section : DesktopRouter::sectionRoutes())
        QTest::newRow(qPrintable(section)) << section << QVariant() << "mainScreen";
    QTest::newRow("avatar details") << "/avatar-details" << QVariant(QStringLiteral("a1"))
                                    << "avatarDetails a1";
    QTest::newRow("avatar settings") << "/mobile_avatar_settings" << QVariant(QStringLiteral("args"))
                                     << "mobileAvatarSettings args";
    QTest::newRow("query string") << "/devices?redirectDeviceId=d1" << QVariant() << "<no route>";
    QTest::newRow("other letter case") << "/Main" << QVariant() << "<no route>";
    QTest::newRow("trailing slash") << "/main/" << QVariant() << "<no route>";
    QTest::newRow("unknown") << "/nowhere" << QVariant() << "<no route>";
    QTest::newRow("empty") << "" << QVariant() << "<no route>";
}

void TestDesktopRouter::routeTable()
{
    QFETCH(QString, name);
    QFETCH(QVariant, arguments);
    QFETCH(QString, page);
    NavigationFixture f;
    QCOMPARE(built(f, name, arguments), page);
    QCOMPARE(DesktopRouter::sectionRoutes().size(), 19);
}

void TestDesktopRouter::sectionSetWhenBuiltWithNoneSet_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("arguments");
    QTest::addColumn<QString>("section");
    QTest::newRow("main without arguments") << "/main" << QVariant() << "/main {}";
    QTest::newRow("devices with arguments")
        << "/devices" << QVariant::fromValue(mapOf(QStringLiteral("redirectDeviceId"), QStringLiteral("d1")))
        << "/devices {redirectDeviceId: d1}";
}

void TestDesktopRouter::sectionSetWhenBuiltWithNoneSet()
{
    QFETCH(QString, name);
    QFETCH(QVariant, arguments);
    QFETCH(QString, section);
    NavigationFixture f;
    std::unique_ptr<PageRoute> route = f.router->generateRoute(RouteSettings { name, arguments });
    QCOMPARE(f.section(), QStringLiteral("none")); // not before the page is built
    QCOMPARE(route->buildPage()->objectName(), QStringLiteral("mainScreen"));
    QCOMPARE(f.section(), section);
}

void TestDesktopRouter::sectionKeptWhenOneIsSet()
{
    NavigationFixture f;
    f.holder->desktopSection().add(GlobalDataHolder::DesktopSection(QStringLiteral("/goals"), {}));
    QCOMPARE(built(f, QStringLiteral("/devices"),
                 QVariant::fromValue(mapOf(QStringLiteral("k"), QStringLiteral("v")))),
        QStringLiteral("mainScreen"));
    QCOMPARE(f.section(), QStringLiteral("/goals {}"));
}

void TestDesktopRouter::avatarDetailsClearsTheSectionAtGeneration()
{
    NavigationFixture f;
    f.holder->desktopSection().add(GlobalDataHolder::DesktopSection(QStringLiteral("/goals"), {}));
    std::unique_ptr<PageRoute> route
        = f.router->generateRoute(RouteSettings { QStringLiteral("/avatar-details"), QStringLiteral("a1") });
    QVERIFY(route);
    QCOMPARE(f.section(), QStringLiteral("none"));
    // Other routes leave it alone.
    f.holder->desktopSection().add(GlobalDataHolder::DesktopSection(QStringLiteral("/goals"), {}));
    QCOMPARE(built(f, QStringLiteral("/auth")), QStringLiteral("auth signUp=false handoff=none"));
    QCOMPARE(built(f, QStringLiteral("/nowhere")), QStringLiteral("<no route>"));
    QCOMPARE(f.section(), QStringLiteral("/goals {}"));
}

void TestDesktopRouter::routeKeepsItsSettings()
{
    NavigationFixture f;
    const RouteSettings settings { QStringLiteral("/devices"),
        QVariant::fromValue(mapOf(QStringLiteral("k"), QStringLiteral("v"))) };
    std::unique_ptr<PageRoute> route = f.router->generateRoute(settings);
    QCOMPARE(route->settings(), settings);
}

void TestDesktopRouter::wrongArgumentTypeFailsWhenBuilt()
{
    NavigationFixture f;
    std::unique_ptr<PageRoute> route = f.router->generateRoute(
        RouteSettings { QStringLiteral("/mobile_setup_device"), QStringLiteral("d1") });
    QVERIFY(route);
    QVERIFY_THROWS_EXCEPTION(TypeError, route->buildPage());
    std::unique_ptr<PageRoute> details
        = f.router->generateRoute(RouteSettings { QStringLiteral("/avatar-details"), {} });
    QVERIFY_THROWS_EXCEPTION(TypeError, details->buildPage());
}

QTEST_MAIN(TestDesktopRouter)
#include "test_desktop_router.moc"
