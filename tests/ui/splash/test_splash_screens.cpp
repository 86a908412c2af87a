/*
 * Drives the desktop and web splash screens from a start to the route they leave for. Each test
 * that needs a rig first puts claims, account data and preferences in place, then starts the shell
 * and advances the rig until a route, a journal entry or a dialog shows the outcome. The desktop
 * cases turn on which claims the signed-in user has and when they arrive; the web cases run under
 * a platform override that lasts for the test function.
 */
#include "cloud/claim_names.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/loc_key.h"
#include "foundation/secure_platform.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "support/ui/screen_rig.h"
#include "ui/splash/desktop_splash_view.h"
#include "ui/splash/splash_frame.h"
#include "ui/splash/splash_screen_base.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/dialogs/mobile_confirm_dialog.h"
#include "widgets/navigation/desktop_router.h"
#include "widgets/navigation/navigator.h"
#include "widgets/navigation/page_route.h"
#include "widgets/navigation/web_router.h"
#include "widgets/overlay/dismissible_toast.h"

#include <QSignalSpy>
#include <QTest>

using namespace zentavo;

namespace {

// What a start went through: the status lines of the splash and the routes that followed it.
struct StartRecord {
    QStringList statuses;
    // The top route at each change after follow() was called, so the first entry is where the
    // splash led.
    QStringList routes;
};

// Call it after the start: it looks for a SplashFrame on the page already on top, and without one
// it records the routes alone. The record is held by reference.
void follow(ScreenRig& rig, StartRecord& record)
{
    // The frame is the context object too, so this connection ends when the frame is destroyed.
    if (auto* frame = rig.topPage()->findChild<SplashFrame*>())
        QObject::connect(frame, &SplashFrame::statusChanged, frame,
            [&record](const QString& text) { record.statuses.append(text); });
    QObject::connect(rig.navigator, &Navigator::routeChanged, rig.navigator,
        [&rig, &record] { record.routes.append(rig.topRoute()); });
}

// Searches the whole window rather than the top page, so a toast is found whatever its parent in
// there.
QStringList toastTexts(ScreenRig& rig)
{
    QStringList texts;
    for (DismissibleToast* toast : rig.pins.window->window()->findChildren<DismissibleToast*>())
        texts.append(toast->text());
    return texts;
}

QString checkingLine()
{
    return LocKey(QStringLiteral("page_splash"), QStringLiteral("toast_chk_loggedin_user")).text();
}

} // namespace

class TestSplashScreens : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // An empty language means none is stored. An empty signedIn means nobody signs in; both other
    // values sign in, and "without account" also strips the claims.
    void theDesktopSplashRoutesAStart_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("signedIn");
        QTest::addColumn<QString>("loadingLine");
        QTest::addColumn<QString>("route");
        QTest::newRow("nobody signed in") << ""
                                          << ""
                                          << "Loading localization" << DesktopRouter::authRoute;
        QTest::newRow("nobody signed in, Japanese stored")
            << "ja"
            << ""
            << "ローカライズを読み込み中" << DesktopRouter::authRoute;
        // The claims hold an email but no account id, so the wait for them ends at the sign-in
        // route.
        QTest::newRow("claims never ready") << ""
                                            << "without account"
                                            << "Loading localization" << DesktopRouter::authRoute;
        QTest::newRow("claims ready") << ""
                                      << "ready"
                                      << "Loading localization" << DesktopRouter::postLoginRoute;
    }

    void theDesktopSplashRoutesAStart()
    {
        QFETCH(QString, language);
        QFETCH(QString, signedIn);
        QFETCH(QString, loadingLine);
        QFETCH(QString, route);
        // The empty string becomes nullopt, so the rig is given no language instead of an empty
        // one.
        ScreenRig rig(language.isEmpty() ? std::nullopt : std::optional<QString>(language));
        // Assigning the map drops the rig's other claims, so a renewal has no account id to find.
        if (signedIn == QLatin1String("without account"))
            rig.pins.authServer.claims = { { ClaimNames::email, PinFamily::parentEmail } };
        if (!signedIn.isEmpty())
            rig.pins.signIn();
        StartRecord record;
        rig.startDesktop(DesktopRouter::splashRoute);
        // After the start because the frame must exist, and before any advance so that the loading
        // line is caught as the first status.
        follow(rig, record);
        // The wait must outlast the slowest row: eleven reads two seconds apart make ten gaps, so
        // about twenty seconds pass before the route changes.
        QVERIFY(rig.advanceUntil([&] { return !record.routes.isEmpty(); }, 100, 400));
        QCOMPARE(record.routes.first(), route);
        // value() gives an empty string for a missing index, so too few status lines fail the
        // comparison rather than read out of range.
        QCOMPARE(record.statuses.value(0), loadingLine);
        QCOMPARE(record.statuses.value(1), checkingLine());
        if (signedIn == QLatin1String("without account")) {
            // Eleven reads of the claims, two seconds apart.
            QVERIFY(rig.pins.authServer.renewals >= 11);
        }
    }

    void aSuspendedAccountIsToldAndSignedOut()
    {
        ScreenRig rig;
        // insert() keeps the other claims, so the account is complete but was suspended one minute
        // (60'000 ms) before the rig's default time.
        rig.pins.authServer.claims.insert(ClaimNames::suspended, PinServicesRig::defaultNowMs - 60'000);
        rig.pins.signIn();
        rig.startDesktop(DesktopRouter::splashRoute);
        // The top route cannot tell the return to the splash from the start, as both are the
        // splash route; the journal entry can.
        QVERIFY(rig.advanceUntil(
            [&] { return rig.pins.hub.journal.entries().contains(QStringLiteral("shell.splash")); }));
        QVERIFY(toastTexts(rig).contains(
            LocKey(QStringLiteral("global"), QStringLiteral("account_suspended")).text()));
        QVERIFY(!rig.pins.holder().suspendedAccountId().currentValue());
        // Back at the first route, the splash now opens the sign-in screens.
        rig.navigator->pushNamedAndRemoveAll(DesktopRouter::splashRoute);
        QVERIFY(rig.advanceUntil([&] { return rig.topRoute() == DesktopRouter::authRoute; }));
    }

    // An account id that turns up after the splash was replaced must not navigate: the route
    // chosen meanwhile stays, as the only page.
    void aLateSignInAnswerIsDropped()
    {
        ScreenRig rig;
        rig.pins.authServer.claims = { { ClaimNames::email, PinFamily::parentEmail } };
        rig.pins.signIn();
        rig.startDesktop(DesktopRouter::splashRoute);
        testing::WidgetTestWindow::settle();
        // The screen goes while the claims are still awaited.
        rig.navigator->pushReplacementNamed(DesktopRouter::selectUserRoute);
        rig.pins.authServer.claims.insert(ClaimNames::accountId, PinFamily::account);
        // The predicate never holds, so this runs to its limit and the result is ignored. A stray
        // navigation gets its chance to happen before the route is checked.
        rig.advanceUntil([] { return false; }, 500, 60);
        QCOMPARE(rig.topRoute(), DesktopRouter::selectUserRoute);
        QCOMPARE(rig.navigator->depth(), 1);
    }

    // ---- The web splash, with the web platform declared ----

    void theWebSplashRoutesBySignInAndRole_data()
    {
        // The name in "who" picks the setup in the test body. "parent" has no branch there: it is
        // the plain family, signed in.
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("route");
        QTest::newRow("nobody") << "nobody" << DesktopRouter::authRoute;
        QTest::newRow("a parent") << "parent" << WebRouter::onboardingFinishRoute;
        QTest::newRow("staff") << "staff" << QStringLiteral("/accounts");
        QTest::newRow("a remembered route") << "remembered" << DesktopRouter::avatarsRoute;
        QTest::newRow("an account to onboard") << "onboarding" << DesktopRouter::onboardingRoute;
    }

    void theWebSplashRoutesBySignInAndRole()
    {
        QFETCH(QString, who);
        QFETCH(QString, route);
        ScreenRig rig;
        // Declared before startWeb() so the splash starts as a web one, and after the rig, so it
        // goes out of scope first.
        SecurePlatform::ScopedOverride web(SecurePlatform::Kind::Web);
        rig.pins.putFamily(false);
        if (who == QLatin1String("staff"))
            rig.pins.authServer.claims.insert(
                ClaimNames::role, QString::fromLatin1(ClaimNames::superAdminRole));
        if (who == QLatin1String("remembered"))
            rig.pins.preferences().setPostLoginRoute(DesktopRouter::avatarsRoute);
        if (who == QLatin1String("onboarding")) {
            rig.pins.putAccount(true);
        }
        // Signing in comes last in the setup, when claims, preferences and account are already in
        // place.
        if (who != QLatin1String("nobody"))
            rig.pins.signIn();
        rig.startWeb();
        QVERIFY(rig.advanceUntil([&] { return rig.topRoute() == route; }, 50, 600));
        QCOMPARE(rig.navigator->depth(), 1);
        // A remembered route is opened once.
        QVERIFY(!rig.pins.preferences().getPostLoginRoute());
    }

    // The test runner lays its report over an application it has just built anew: the splash
    // under it starts once the report is closed, rather than spinning on.
    void aWebSplashUnderAPageStartsWhenItIsOnTopAgain()
    {
        ScreenRig rig;
        SecurePlatform::ScopedOverride web(SecurePlatform::Kind::Web);
        rig.startWeb();
        const QString report = QStringLiteral("/report");
        // An empty widget is enough, since all that matters is a page lying over the splash.
        rig.navigator->push(std::make_unique<PageRoute>(
            RouteSettings { report, {} }, [](const RouteSettings&) { return std::make_unique<QWidget>(); }));
        // Runs to its limit to give the covered splash time to leave. The depth of 2 then shows
        // that it is still there, waiting.
        rig.advanceUntil([] { return false; }, 50, 20);
        QCOMPARE(rig.topRoute(), report);
        QCOMPARE(rig.navigator->depth(), 2);
        QVERIFY(rig.navigator->pop());
        QVERIFY(rig.advanceUntil([&] { return rig.topRoute() == DesktopRouter::authRoute; }, 50, 600));
    }

    void aChildInTheBrowserIsRefusedAndSignedOut()
    {
        ScreenRig rig;
        SecurePlatform::ScopedOverride web(SecurePlatform::Kind::Web);
        rig.pins.putFamily(false);
        // The signed-in user is the child's.
        rig.pins.authServer.uid = PinFamily::kidUser;
        rig.pins.signIn();
        rig.startWeb();
        MobileConfirmDialog* dialog = nullptr;
        // The predicate also stores what it finds, so the pointer is set once the wait succeeds.
        QVERIFY(rig.advanceUntil([&] {
            dialog = rig.pins.window->window()->findChild<MobileConfirmDialog*>();
            return dialog != nullptr;
        }));
        // Without a cancel button, confirming is the answer offered, and that leads to the sign-in
        // route with no account id left in the holder.
        QVERIFY(!dialog->cancelButton());
        QVERIFY(!rig.pins.hub.journal.entries().contains(QStringLiteral("shell.progress")));
        testing::WidgetTestWindow::click(dialog->confirmButton());
        QVERIFY(rig.advanceUntil([&] { return rig.topRoute() == DesktopRouter::authRoute; }));
        QVERIFY(!rig.pins.holder().accountId().currentValue());
    }

    void theLoadingLineSpeaksEveryLanguage()
    {
        // No rig exists here: the line comes from the language alone, which suits a text shown
        // while the localization is still loading.
        QCOMPARE(SplashScreenBase::loadingLine(LangEnum::EN), QStringLiteral("Loading localization"));
        QCOMPARE(SplashScreenBase::loadingLine(LangEnum::DE), QStringLiteral("Lokalisierung wird geladen"));
        QCOMPARE(SplashScreenBase::loadingLine(LangEnum::FI), QStringLiteral("Ladataan lokalisointia"));
    }
};

QTEST_MAIN(TestSplashScreens)
#include "test_splash_screens.moc"
