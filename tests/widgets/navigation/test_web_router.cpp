#include "cloud/claim_names.h"
#include "foundation/log_service.h"
#include "support/foundation/fake_clock.h"
#include "support/widgets/navigation_fixture.h"
#include "widgets/navigation/fade_route.h"
#include "widgets/navigation/web_router.h"

#include <QTest>
#include <QWidget>

using namespace zentavo;

Q_DECLARE_METATYPE(zentavo::Principal)

namespace {

std::unique_ptr<QWidget> named(const QString& name)
{
    auto page = std::make_unique<QWidget>();
    page->setObjectName(name);
    return page;
}

QString orNone(const std::optional<QString>& text)
{
    return text.value_or(QStringLiteral("none"));
}

// Pages that only say what they are and what they were given.
WebPages namedWebPages()
{
    WebPages pages;
    pages.spinner = [] { return named(QStringLiteral("spinner")); };
    pages.accountSettings = [] { return named(QStringLiteral("accountSettings")); };
    pages.auth = [](bool signUp, const std::optional<QString>& handoffId) {
        return named(QStringLiteral("auth signUp=%1 handoff=%2")
                         .arg(signUp ? QStringLiteral("true") : QStringLiteral("false"), orNone(handoffId)));
    };
    pages.onboarding = [] { return named(QStringLiteral("onboarding")); };
    pages.onboardingFinish = [] { return named(QStringLiteral("onboardingFinish")); };
    pages.redirectToSettingsNotifications = [] { return named(QStringLiteral("redirectToSettings")); };
    pages.oneOffAction = [](const WebPages::OneOffAction& a) {
        return named(QStringLiteral("oneOffAction e=%1 did=%2 ts=%3 act=%4 h=%5")
                         .arg(orNone(a.email), orNone(a.deviceId), orNone(a.timestamp), orNone(a.action),
                             orNone(a.hash)));
    };
    pages.desktopGoogleLogin
        = [](const QString& id) { return named(QStringLiteral("googleLogin '%1'").arg(id)); };
    pages.desktopAppleLogin
        = [](const QString& id) { return named(QStringLiteral("appleLogin '%1'").arg(id)); };
    pages.confirmEmail = [](const std::optional<QString>& id, const std::optional<QString>& inner) {
        return named(QStringLiteral("confirmEmail uuid=%1 inner=%2").arg(orNone(id), orNone(inner)));
    };
    pages.qrCodeEducation = [] { return named(QStringLiteral("qrCodeEducation")); };
    pages.mainScreen = [] { return named(QStringLiteral("webMain")); };
    pages.avatarDetails = [](const QString& id) { return named(QStringLiteral("avatarDetails ") + id); };
    pages.mobileAvatarSettings = [](const QVariant& arguments) {
        return named(QStringLiteral("mobileAvatarSettings ") + arguments.toString());
    };
    pages.superAdminDashboard = [] { return named(QStringLiteral("superAdmin")); };
    pages.splash = [] { return named(QStringLiteral("webSplash")); };
    return pages;
}

Principal signedInTo(const QString& accountId, bool superAdmin = false)
{
    DocumentMap claims;
    if (!accountId.isEmpty())
        claims.insert(QString::fromLatin1(ClaimNames::accountId), DocumentValue(accountId));
    if (superAdmin)
        claims.insert(QString::fromLatin1(ClaimNames::role),
            DocumentValue(QString::fromLatin1(ClaimNames::superAdminRole)));
    return Principal::user(QStringLiteral("uid1"), claims);
}

// The web route table over named pages, the selection it writes (from the navigation
// fixture) and a log whose lines are kept.
struct WebRouterFixture {
    WebRouterFixture()
        : log([] { return nullptr; })
        , router(
              *nav.holder, namedWebPages(), [this] { return principal; }, log)
    {
        log.setSink([this](const QString& line) { lines.append(line); });
    }

    QString built(const QString& name, const QVariant& arguments = {})
    {
        std::unique_ptr<PageRoute> route = router.generateRoute(RouteSettings { name, arguments });
        return route ? route->buildPage()->objectName() : QStringLiteral("<no route>");
    }

    // "account profile device user avatar | page"
    QString selection()
    {
        GlobalDataHolder& h = *nav.holder;
        return QStringList { orNone(h.accountId().currentValue()), orNone(h.profileId().currentValue()),
            orNone(h.deviceId().currentValue()), orNone(h.userId().currentValue()),
            orNone(h.avatarId().currentValue()) }
                   .join(QLatin1Char(' '))
            + QStringLiteral(" | ") + orNone(h.webPage().currentValue());
    }

    void selectEverything()
    {
        GlobalDataHolder& h = *nav.holder;
        h.accountId().add(QStringLiteral("acc0"));
        h.profileId().add(QStringLiteral("p0"));
        h.deviceId().add(QStringLiteral("d0"));
        h.userId().add(QStringLiteral("u0"));
        h.avatarId().add(QStringLiteral("av0"));
    }

    FakeClock clock;
    NavigationFixture nav;
    LogService log;
    Principal principal = signedInTo(QStringLiteral("acc1"));
    WebRouter router;
    QStringList lines;
};

} // namespace

class TestWebRouter : public QObject {
    Q_OBJECT

private slots:
    void routeTable_data();
    void routeTable();
    void selectionComesFromTheAddress_data();
    void selectionComesFromTheAddress();
    void accountOnlyForItsMembersOrStaff_data();
    void accountOnlyForItsMembersOrStaff();
    void emptyAccountIsNeverSelected();
    void sectionAlwaysSetFromTheAddress_data();
    void sectionAlwaysSetFromTheAddress();
    void routeKeepsOnlyTheNameAndFadesIn();
    void unreadableAddressOpensTheSplash();
};

void TestWebRouter::routeTable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("arguments");
    QTest::addColumn<QString>("page");
    QTest::newRow("spinner") << "/" << QVariant() << "spinner";
    QTest::newRow("account settings") << "/web_mobile_account_settings" << QVariant() << "accountSettings";
    QTest::newRow("sign-in") << "/auth" << QVariant() << "auth signUp=false handoff=none";
    QTest::newRow("sign-up with hand-off")
        << "/auth?signup=true&uuid=h1" << QVariant() << "auth signUp=true handoff=h1";
    QTest::newRow("sign-up only for exact true")
        << "/auth?signup=TRUE" << QVariant() << "auth signUp=false handoff=none";
    QTest::newRow("onboarding") << "/onboarding" << QVariant() << "onboarding";
    QTest::newRow("onboarding finish") << "/onboarding-finish" << QVariant() << "onboardingFinish";
    QTest::newRow("notification settings")
        << "/open-settings-notifications" << QVariant() << "redirectToSettings";
    QTest::newRow("one-off action") << "/one-off-action?e=a%40b.c&did=d1&ts=17&act=unlock&h=ff" << QVariant()
                                    << "oneOffAction e=a@b.c did=d1 ts=17 act=unlock h=ff";
    QTest::newRow("one-off action, parts missing")
        << "/one-off-action?act=unlock" << QVariant()
        << "oneOffAction e=none did=none ts=none act=unlock h=none";
    QTest::newRow("google hand-off") << "/desktop_google_login?uuid=h2" << QVariant() << "googleLogin 'h2'";
    QTest::newRow("google hand-off without id") << "/desktop_google_login" << QVariant() << "googleLogin ''";
    QTest::newRow("apple hand-off without id") << "/desktop_apple_login" << QVariant() << "appleLogin ''";
    QTest::newRow("confirm e-mail") << "/confirm_email_route?uuid=h3&inner_verify=1" << QVariant()
                                    << "confirmEmail uuid=h3 inner=1";
    QTest::newRow("qr code") << "/qr_code_education" << QVariant() << "qrCodeEducation";
    for (const QString& section : WebRouter::plainSectionRoutes())
        QTest::newRow(qPrintable(section)) << section << QVariant() << "webMain";
    for (const char* section : { "/activities", "/goals", "/devices", "/events" })
        QTest::newRow(section) << section << QVariant() << "webMain";
    QTest::newRow("avatar details") << "/avatar-details?av=c1" << QVariant() << "avatarDetails c1";
    QTest::newRow("avatar details without a child") << "/avatar-details" << QVariant() << "webSplash";
    QTest::newRow("avatar settings") << "/mobile_avatar_settings" << QVariant(QStringLiteral("args"))
                                     << "mobileAvatarSettings args";
    for (const QString& page : WebRouter::superAdminRoutes())
        QTest::newRow(qPrintable(page)) << page << QVariant() << "superAdmin";
    QTest::newRow("initial route") << "/splash" << QVariant() << "webSplash";
    QTest::newRow("other letter case") << "/Main" << QVariant() << "webSplash";
    QTest::newRow("unknown") << "/nowhere?a=acc1" << QVariant() << "webSplash";
    QTest::newRow("desktop-only route") << "/desktop_select_user" << QVariant() << "webSplash";
}

void TestWebRouter::routeTable()
{
    QFETCH(QString, name);
    QFETCH(QVariant, arguments);
    QFETCH(QString, page);
    WebRouterFixture f;
    QCOMPARE(f.built(name, arguments), page);
    // Routing itself hands the analytics service nothing.
    QVERIFY(!f.router.analyticsEvents().currentValue());
}

void TestWebRouter::selectionComesFromTheAddress_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("selection");
    QTest::newRow("devices link for a child") << "/devices?a=acc1&av=c1&redirectDeviceId=d9"
                                              << "acc1 none none none c1 | /devices";
    QTest::newRow("no query keeps the account only") << "/main"
                                                     << "acc0 none none none none | /main";
    QTest::newRow("every id") << "/goals?p=p1&d=d1&u=u1&av=c1"
                              << "acc0 p1 d1 u1 c1 | /goals";
    QTest::newRow("unknown path still selects") << "/nowhere?u=u2"
                                                << "acc0 none none u2 none | /nowhere";
    QTest::newRow("encoded values") << "/main?av=c%201"
                                    << "acc0 none none none c 1 | /main";
}

void TestWebRouter::selectionComesFromTheAddress()
{
    QFETCH(QString, name);
    QFETCH(QString, selection);
    WebRouterFixture f;
    f.selectEverything();
    f.nav.holder->desktopSection().add(GlobalDataHolder::DesktopSection(QStringLiteral("/goals"), {}));
    f.built(name);
    QCOMPARE(f.selection(), selection);
}

void TestWebRouter::accountOnlyForItsMembersOrStaff_data()
{
    QTest::addColumn<Principal>("principal");
    QTest::addColumn<QString>("account");
    QTest::addColumn<bool>("refusalLogged");
    QTest::newRow("own account") << signedInTo(QStringLiteral("acc1")) << "acc1" << false;
    QTest::newRow("another family's account") << signedInTo(QStringLiteral("acc2")) << "acc0" << true;
    QTest::newRow("super-admin") << signedInTo(QStringLiteral("acc2"), true) << "acc1" << false;
    QTest::newRow("signed-out visitor") << Principal::signedOut() << "acc0" << true;
    QTest::newRow("signed in without an account") << signedInTo(QString()) << "acc0" << true;
}

void TestWebRouter::emptyAccountIsNeverSelected()
{
    WebRouterFixture f;
    f.selectEverything();
    f.principal = signedInTo(QStringLiteral("acc2"), true);
    f.built(QStringLiteral("/main?a="));
    QCOMPARE(f.selection(), QStringLiteral("acc0 none none none none | /main"));
}

void TestWebRouter::accountOnlyForItsMembersOrStaff()
{
    QFETCH(Principal, principal);
    QFETCH(QString, account);
    QFETCH(bool, refusalLogged);
    WebRouterFixture f;
    f.selectEverything();
    f.principal = principal;
    QCOMPARE(f.built(QStringLiteral("/devices?a=acc1&av=c1")), QStringLiteral("webMain"));
    QCOMPARE(f.selection(), account + QStringLiteral(" none none none c1 | /devices"));
    const bool logged = !f.lines.filter(QStringLiteral("account of the address refused")).isEmpty();
    QCOMPARE(logged, refusalLogged);
    // The refusal names no account.
    QVERIFY(f.lines.filter(QStringLiteral("acc1")).isEmpty());
}

void TestWebRouter::sectionAlwaysSetFromTheAddress_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("section");
    QTest::newRow("devices with its parameters")
        << "/devices?a=acc1&av=c1&redirectDeviceId=d9&scrollToBottom=true&other=x"
        << "/devices {redirectDeviceId: d9, scrollToBottom: true}";
    QTest::newRow("activities filter") << "/activities?defaultStatusFilter=Due,Approved"
                                       << "/activities {defaultStatusFilter: Due,Approved}";
    QTest::newRow("activities tab") << "/activities?iiti=1&defaultStatusFilter=Rejected"
                                    << "/activities {defaultStatusFilter: Rejected, iiti: 1}";
    QTest::newRow("goals tab") << "/goals?initialInnerTabIndex=2"
                               << "/goals {initialInnerTabIndex: 2}";
    QTest::newRow("goals tab absent") << "/goals"
                                      << "/goals {initialInnerTabIndex: 0}";
    QTest::newRow("goals tab not a number") << "/goals?initialInnerTabIndex=x"
                                            << "/goals {initialInnerTabIndex: 0}";
    QTest::newRow("events filter") << "/events?filterByDeviceId=d2"
                                   << "/events {filterByDeviceId: d2}";
    QTest::newRow("plain section ignores its query") << "/rewards?defaultStatusFilter=Due"
                                                     << "/rewards {}";
    QTest::newRow("details clear it") << "/avatar-details?av=c1"
                                      << "none";
    QTest::newRow("other pages clear it") << "/auth"
                                          << "none";
}

void TestWebRouter::sectionAlwaysSetFromTheAddress()
{
    QFETCH(QString, name);
    QFETCH(QString, section);
    WebRouterFixture f;
    // Unlike the desktop, a section already set is replaced, before any page is built.
    f.nav.holder->desktopSection().add(GlobalDataHolder::DesktopSection(QStringLiteral("/goals"), {}));
    std::unique_ptr<PageRoute> route = f.router.generateRoute(RouteSettings { name, {} });
    QCOMPARE(f.nav.section(), section);
}

void TestWebRouter::routeKeepsOnlyTheNameAndFadesIn()
{
    WebRouterFixture f;
    const QString name = QStringLiteral("/mobile_avatar_settings?av=c1");
    std::unique_ptr<PageRoute> route = f.router.generateRoute(RouteSettings { name, QStringLiteral("args") });
    QVERIFY(dynamic_cast<FadeRoute*>(route.get()));
    QCOMPARE(route->settings(), (RouteSettings { name, {} }));
    // The page was given the arguments all the same.
    std::unique_ptr<QWidget> page = route->buildPage();
    QCOMPARE(page->objectName(), QStringLiteral("mobileAvatarSettings args"));

    QCOMPARE(FadeRoute::pageOpacity(page.get()), std::optional(0.0));
    f.clock.advance(FadeRoute::transitionMs / 2);
    const double half = FadeRoute::pageOpacity(page.get()).value_or(-1);
    QVERIFY(half > 0.3 && half < 0.7);
    f.clock.advance(FadeRoute::transitionMs);
    QVERIFY(!FadeRoute::pageOpacity(page.get()));
    // Each build fades in anew.
    QCOMPARE(FadeRoute::pageOpacity(route->buildPage().get()), std::optional(0.0));
}

void TestWebRouter::unreadableAddressOpensTheSplash()
{
    WebRouterFixture f;
    f.selectEverything();
    QCOMPARE(f.built(QStringLiteral("/devices?a=acc1&e=a b%zz")), QStringLiteral("webSplash"));
    QCOMPARE(f.selection(), QStringLiteral("acc0 p0 d0 u0 av0 | none"));
    QCOMPARE(f.lines.filter(QStringLiteral("unreadable address")).size(), 1);
    QVERIFY(f.lines.filter(QStringLiteral("a b")).isEmpty());
}

QTEST_MAIN(TestWebRouter)
#include "test_web_router.moc"
