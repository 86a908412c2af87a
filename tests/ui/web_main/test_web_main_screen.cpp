/*
 * Checks what the web main screen shows for each sign-in state: a waiting screen, a notice for a
 * child, or the full frame for a parent. State is published through the rig's holder and hub, then
 * showFrame() builds the screen, and the tests read its parts. The services carry a view factory
 * that returns a blank widget named after the requested screen and logs the request in shown_, so
 * routing is tested without real section screens.
 */
#include "foundation/app_shared_preferences.h"
#include "foundation/secure_platform.h"
#include "hub/global_data_holder.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "support/widgets/pin_services_rig.h"
#include "ui/web_main/web_main_screen.h"
#include "ui/web_main/web_main_services.h"
#include "widgets/navigation/desktop_router.h"
#include "widgets/waiting/waiting_screen.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

using namespace zentavo;

// The web parent frame over the PIN family's hub, on the web platform.
class TestWebMainScreen : public QObject {
    Q_OBJECT

    struct Shown {
        // The name the frame asked the factory for; the blank widget carries it as its objectName.
        QString screen;
        DocumentMap arguments;
    };

    // The platform counts as web for as long as this object lives.
    std::unique_ptr<SecurePlatform::ScopedOverride> web_;
    std::unique_ptr<PinServicesRig> rig_;
    std::unique_ptr<WebMainServices> services_;
    QList<Shown> shown_;

    HubStreams& streams() { return rig_->hub.hub->streams(); }

    // The fixed height of 800 is what the body height checks subtract from. The caller owns the
    // screen although the rig's page is its parent, so it is destroyed at the end of the test,
    // before cleanup() takes the rig down.
    std::unique_ptr<WebMainScreen> showFrame()
    {
        auto screen = std::make_unique<WebMainScreen>(*services_, rig_->window->page());
        screen->resize(1280, 800);
        screen->show();
        testing::WidgetTestWindow::settle();
        return screen;
    }

    // The family's account in the hub and the parent (or the child) signed in.
    void signIn(bool parent, bool withAccount = true)
    {
        // The family's documents are put in first, then the account id is published, and the
        // avatar follows only after the hub has resolved the selected account. By the time the
        // screen is built, both halves are there.
        rig_->putFamily();
        if (withAccount) {
            rig_->holder().publishAccountId(PinFamily::account);
            QVERIFY(
                rig_->hub.settle([this] { return streams().selectedAccount.currentValue().has_value(); }));
        }
        rig_->holder().loggedAvatar().add(parent ? PinFamily::parentAvatar() : PinFamily::kidAvatar());
    }

private Q_SLOTS:
    void init()
    {
        AppSharedPreferences::setEnvForTesting(
            DocumentMap { { QStringLiteral("buildType"), QStringLiteral("prod") } });
        rig_ = std::make_unique<PinServicesRig>();
        web_ = std::make_unique<SecurePlatform::ScopedOverride>(SecurePlatform::Kind::Web);
        // The hub starts after the override is set, so it comes up with the web platform in force.
        rig_->startHub();
        shown_.clear();
        services_ = std::make_unique<WebMainServices>(WebMainServices {
            .holder = rig_->holder(),
            .hub = *rig_->hub.hub,
            .view =
                [this](const QString& screen, const DocumentMap& arguments) {
                    // Logged in order of request, so shown_.last() is the section built most
                    // recently.
                    shown_.append(Shown { screen, arguments });
                    auto view = std::make_unique<QWidget>();
                    view->setObjectName(screen);
                    return view;
                },
        });
    }

    void cleanup()
    {
        // The services refer to the holder and the hub inside the rig, so they go first and the
        // rig goes last. Clearing the environment keeps a build type set by one test out of the
        // next.
        services_.reset();
        web_.reset();
        rig_.reset();
        AppSharedPreferences::setEnvForTesting(std::nullopt);
    }

    // Each row provides one of the two things the screen needs and withholds the other.
    void waitsForTheAvatarAndTheAccount_data()
    {
        QTest::addColumn<bool>("avatar");
        QTest::addColumn<bool>("account");
        QTest::newRow("avatar without account") << true << false;
        QTest::newRow("account without avatar") << false << true;
    }
    void waitsForTheAvatarAndTheAccount()
    {
        QFETCH(bool, avatar);
        QFETCH(bool, account);
        rig_->putFamily();
        if (account) {
            rig_->holder().publishAccountId(PinFamily::account);
            QVERIFY(
                rig_->hub.settle([this] { return streams().selectedAccount.currentValue().has_value(); }));
        }
        if (avatar)
            rig_->holder().loggedAvatar().add(PinFamily::parentAvatar());
        const auto screen = showFrame();
        QVERIFY(screen->isWaiting());
        QVERIFY(screen->findChild<WaitingScreen*>());
        // Either half alone must leave the screen waiting, with no frame built behind it.
        QVERIFY(!screen->frame());
    }

    void aChildSeesOnlyTheNotice()
    {
        signIn(false);
        const auto screen = showFrame();
        QTRY_VERIFY(screen->notice());
        QCOMPARE(screen->notice()->text(), WebMainScreen::childNotice);
        QVERIFY(!screen->frame());
        // The factory was not called at all, so no parent section was built for the child, not
        // even a hidden one.
        QVERIFY(shown_.isEmpty());
    }

    void aParentGetsTheFrameOnTheParentHome()
    {
        signIn(true);
        const auto screen = showFrame();
        QTRY_VERIFY(screen->frame());
        QCOMPARE(
            screen->findChild<QLabel*>(QStringLiteral("tid_account_name"))->text(), QStringLiteral("Family"));
        QCOMPARE(screen->sectionScreen()->objectName(), QStringLiteral("MobileParentHome"));
        // The web home is built without an avatar id.
        QCOMPARE(shown_.last().arguments, DocumentMap {});
        QVERIFY(!screen->superAdminBar());
        // Without a staff bar, only the chrome is taken off the window's height.
        QCOMPARE(screen->body()->height(), 800 - WebMainScreen::chromeHeight);
        // Production builds show only the version line.
        QVERIFY(!screen->buildLabel()->text().contains(QStringLiteral("<br>")));

        // A known route swaps the section screen. The null section that follows leaves the current
        // one in place, while an unknown route falls back to the parent home.
        rig_->holder().desktopSection().add(GlobalDataHolder::DesktopSection(DesktopRouter::eventsRoute, {}));
        testing::WidgetTestWindow::settle();
        QCOMPARE(screen->sectionScreen()->objectName(), QStringLiteral("EventsScreenMobileWeb"));
        rig_->holder().desktopSection().add(std::nullopt);
        testing::WidgetTestWindow::settle();
        QCOMPARE(screen->sectionScreen()->objectName(), QStringLiteral("EventsScreenMobileWeb"));
        rig_->holder().desktopSection().add(
            GlobalDataHolder::DesktopSection(QStringLiteral("/elsewhere"), {}));
        testing::WidgetTestWindow::settle();
        QCOMPARE(screen->sectionScreen()->objectName(), QStringLiteral("MobileParentHome"));
    }

    void aSuperAdminSeesTheStaffBarAboveAShorterBody()
    {
        signIn(true);
        rig_->holder().publishIsSuperAdmin(true);
        const auto screen = showFrame();
        QTRY_VERIFY(screen->frame());
        QTRY_VERIFY(screen->superAdminBar());
        QCOMPARE(screen->superAdminBar()->objectName(), QStringLiteral("SuperAdminTopBar"));
        // The top bar's origin is mapped into the screen's coordinates, as it may sit inside
        // another widget. The staff bar must end above that point.
        QVERIFY(screen->superAdminBar()->geometry().bottom()
            < screen->findChild<QWidget*>("web_top_bar")->mapTo(screen.get(), QPoint()).y());
        // The staff bar's height comes out of the body, not out of the rest of the chrome.
        QCOMPARE(
            screen->body()->height(), 800 - WebMainScreen::chromeHeight - WebMainScreen::superAdminBarHeight);
    }

    void outsideProductionTheLabelShowsTheBuild()
    {
        // Replaces the "prod" set in init(), and does so before the screen is built.
        AppSharedPreferences::setEnvForTesting(
            DocumentMap { { QStringLiteral("buildType"), QStringLiteral("stage") } });
        signIn(true);
        const auto screen = showFrame();
        QTRY_VERIFY(screen->frame());
        QVERIFY(screen->buildLabel()->text().contains(QStringLiteral("stage")));
    }

    void togglingTheMenuTwiceRestoresIt()
    {
        signIn(true);
        const auto screen = showFrame();
        QTRY_VERIFY(screen->frame());
        QCOMPARE(screen->menuPanel()->width(), WebMainScreen::menuWidth);
        // One click narrows the menu to its collapsed width and the second must bring back exactly
        // the first width.
        testing::WidgetTestWindow::click(screen->menuToggle());
        QCOMPARE(screen->menuPanel()->width(), WebMainScreen::collapsedMenuWidth);
        testing::WidgetTestWindow::click(screen->menuToggle());
        QCOMPARE(screen->menuPanel()->width(), WebMainScreen::menuWidth);
    }

    void logOutSignsOutWithoutAsking()
    {
        signIn(true);
        const auto screen = showFrame();
        QTRY_VERIFY(screen->frame());
        testing::WidgetTestWindow::click(screen->findChild<QToolButton*>(QStringLiteral("tid_log_out")));
        // The account id becoming empty is the sign of the log out. No dialog is answered on the
        // way, so a confirmation step would make this time out.
        QTRY_VERIFY(!rig_->holder().accountId().currentValue());
    }
};

// Each test program has its own main(), so this class runs as a separate executable.
QTEST_MAIN(TestWebMainScreen)
#include "test_web_main_screen.moc"
