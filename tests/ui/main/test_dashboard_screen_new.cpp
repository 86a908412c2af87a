/*
 * Drives a DashboardScreenNew inside a rig that stands in for the hub, the host and the window,
 * and checks both what it shows and what it sets off. A test of the shell selects the parent,
 * waits until the family has arrived, shows the shell and lets it leave its waiting state. After
 * that, input goes in as stream values or clicks. Results are read from the widget tree, the rig's
 * list of shown views, the recorded openers or the call journal. The build type and the app link
 * are process-wide, so cleanup puts them back between rows.
 */
#include "foundation/app_shared_preferences.h"
#include "foundation/loc_key.h"
#include "hub/global_data_holder.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "hub/tracking_service.h"
#include "services/app_link_service.h"
#include "support/ui/main_screen_rig.h"
#include "support/widgets/recording_screen_openers.h"
#include "ui/main/dashboard_screen_new.h"
#include "ui/main/desktop_avatar_card.h"
#include "widgets/buttons/floating_multi_actions_button.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/buttons/popup_menu_button.h"
#include "widgets/buttons/popup_menu_entry.h"
#include "widgets/navigation/desktop_router.h"
#include "widgets/navigation/navigation_service.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/overlay/dismissible_toast.h"
#include "widgets/waiting/waiting_screen.h"

#include <QTest>
#include <QToolButton>

using namespace zentavo;

namespace {

// Looks the expected wording up by page and key, so a test doesn't depend on the language or on
// the exact text.
QString text(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

// Gives the untranslated form of a key, which the floating action buttons carry as their object
// name.
QString keyId(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).joinedKey();
}

} // namespace

// The parent's shell on this PC, in the PIN family with the parent selected.
class TestDashboardScreenNew : public QObject {
    Q_OBJECT

    std::unique_ptr<MainScreenRig> rig_;
    // Collects requests to open a screen as plain strings, so a test can compare the whole list,
    // including an empty one.
    std::unique_ptr<RecordingScreenOpeners> openers_;

    HubStreams& streams() { return rig_->pins.hub.hub->streams(); }

    // The caller owns the shell, and as a local of the test it is gone before cleanup destroys the
    // rig whose page it sits on. The fixed size keeps the layout the same in each run, and
    // settling lets pending events finish before the first check.
    std::unique_ptr<DashboardScreenNew> showShell(const QString& avatarId = PinFamily::parent)
    {
        auto shell = std::make_unique<DashboardScreenNew>(*rig_->shell, avatarId, rig_->pins.window->page());
        shell->resize(1280, 800);
        shell->show();
        testing::WidgetTestWindow::settle();
        return shell;
    }

    // Publishes the section on the holder's stream instead of calling the shell, so the shell's
    // own listening is tested too. The screen has been swapped by the time this returns.
    void selectSection(const QString& path, const DocumentMap& arguments = {})
    {
        rig_->pins.holder().desktopSection().add(GlobalDataHolder::DesktopSection(path, arguments));
        testing::WidgetTestWindow::settle();
    }

    // Keeps the order of the buttons, so comparing the list checks order as well as presence. The
    // AI help button is not part of this list, which is why tests look for it by name.
    QStringList floatingIds(DashboardScreenNew& shell) const
    {
        QStringList ids;
        for (InkWellT* item : shell.floatingActions()->actionButtons())
            ids.append(item->objectName());
        return ids;
    }

    // Searches from the top window, so a toast is found wherever in the window it was attached.
    QStringList toasts() const
    {
        QStringList shown;
        for (DismissibleToast* toast : rig_->pins.window->window()->findChildren<DismissibleToast*>())
            shown.append(toast->text());
        return shown;
    }

private Q_SLOTS:
    void init()
    {
        // Set before the rig is built, so that anything reading the build type during construction
        // already sees prod.
        AppSharedPreferences::setEnvForTesting(
            DocumentMap { { QStringLiteral("buildType"), QStringLiteral("prod") } });
        rig_ = std::make_unique<MainScreenRig>();
        openers_ = std::make_unique<RecordingScreenOpeners>();
    }

    void cleanup()
    {
        // The link service is one instance for the whole process and keeps its last value. Without
        // this, a link left by one row would still be there for the next row's shell.
        AppLinkService::instance().link().add(std::nullopt);
        openers_.reset();
        rig_.reset();
        AppSharedPreferences::setEnvForTesting(std::nullopt);
    }

    // Each row names the one input that is taken away. The last row is different: its inputs are
    // all present, but the shell is asked for an avatar the family doesn't have.
    void waitsUntilFamilyAvatarUserAndModeAreThere_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::newRow("account") << "account";
        QTest::newRow("avatar") << "avatar";
        QTest::newRow("user") << "user";
        QTest::newRow("mode") << "mode";
        QTest::newRow("unknown avatar id") << "id";
    }
    void waitsUntilFamilyAvatarUserAndModeAreThere()
    {
        QFETCH(QString, missing);
        rig_->selectParentOnPc();
        QVERIFY(rig_->pins.hub.settle([this] { return rig_->familyReady(); }));
        // Only the "id" row gets an unknown avatar; the others start with the parent so that the
        // shell can become ready first.
        auto shell = showShell(missing == QLatin1String("id") ? QStringLiteral("nobody") : PinFamily::parent);
        // With an unknown id there is no ready state to lose, so the row ends after checking that
        // the shell waits from the start.
        if (missing == QLatin1String("id")) {
            QVERIFY(shell->isWaiting());
            QVERIFY(shell->findChild<WaitingScreen*>());
            return;
        }
        // The shell must be ready before an input is removed. Otherwise the checks below would
        // also pass for a shell that had never left its waiting state.
        QTRY_VERIFY(!shell->isWaiting());
        QVERIFY(shell->sectionScreen());
        // Three rows clear a stream. The avatar row instead publishes a list holding only the kid,
        // so a list exists but the parent's id can't be found in it.
        if (missing == QLatin1String("account"))
            streams().selectedAccount.add(std::nullopt);
        else if (missing == QLatin1String("avatar"))
            streams().listOfAvatars.add(QList<Avatar> { PinFamily::kidAvatar() });
        else if (missing == QLatin1String("user"))
            streams().selectedUser.add(std::nullopt);
        else
            streams().selectedProfile.add(std::nullopt);
        testing::WidgetTestWindow::settle();
        QVERIFY(shell->isWaiting());
        // Going back to waiting must also drop the section screen, not just cover it.
        QVERIFY(!shell->sectionScreen());
        QVERIFY(shell->findChild<WaitingScreen*>());
    }

    // The columns path and arguments go in, while screen and given are what must come out. They
    // are kept apart because a section may ignore its arguments or be given others.
    void showsTheSectionsScreen_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<DocumentMap>("arguments");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<DocumentMap>("given");
        const DocumentMap none;
        const DocumentMap tab { { NavigationService::goalsInitialTabKey, 2 } };
        // Maps a section route to the object name of the screen expected for it. The main route is
        // left out because it has its own row below.
        const QHash<QString, QString> screens {
            { DesktopRouter::activitiesRoute, "ActivitiesScreenMobileWeb" },
            { DesktopRouter::goalsRoute, "GoalsScreenMobileWeb" },
            { DesktopRouter::transactionsRoute, "TransactionsScreenMobileWeb" },
            { DesktopRouter::sessionsRoute, "SessionsScreenMobileWeb" },
            { DesktopRouter::avatarsRoute, "AvatarsScreenMobileWeb" },
            { DesktopRouter::devicesRoute, "DevicesScreenMobileWeb" },
            { DesktopRouter::modesRoute, "ModesScreenMobileWeb" },
            { DesktopRouter::appCategoriesRoute, "AppCategoriesScreenMobileWeb" },
            { DesktopRouter::bonusesRoute, "BonusesScreenMobileWeb" },
            { DesktopRouter::rewardsRoute, "RewardsScreenMobileWeb" },
            { DesktopRouter::ideasAndIssuesRoute, "IdeasAndIssuesScreenMobileWeb" },
            { DesktopRouter::webHistoryRoute, "MobileWebHistoryView" },
            { DesktopRouter::surveysRoute, "SurveysScreenMobileWeb" },
            { DesktopRouter::learningCardsRoute, "LearningCardsScreenMobileWeb" },
            { DesktopRouter::accountSettingsRoute, "AccountSettingsScreenMobileWeb" },
            { DesktopRouter::modeRulesRoute, "ModeRulesView" },
            { DesktopRouter::eventsRoute, "EventsScreenMobileWeb" },
            { DesktopRouter::dailySummariesRoute, "DailySummariesScreenMobileWeb" },
        };
        // These sections hand the caller's arguments on to their screen. The remaining ones are
        // still sent arguments, to show that they are not passed through.
        const QStringList withArguments { DesktopRouter::activitiesRoute, DesktopRouter::goalsRoute,
            DesktopRouter::devicesRoute, DesktopRouter::eventsRoute };
        // The home gets the shell's avatar id instead of the section's arguments.
        const DocumentMap home { { SectionSwitch::avatarIdArgument, PinFamily::parent } };
        for (const QString& path : DesktopRouter::sectionRoutes()) {
            if (path == DesktopRouter::mainRoute) {
                QTest::newRow("/main") << path << none << "MobileParentHome" << home;
                continue;
            }
            // The loop follows the router's own list, so a route added there without an entry in
            // the table above fails here, with its path as the message.
            QVERIFY2(screens.contains(path), qPrintable(path));
            DocumentMap given;
            if (path == DesktopRouter::accountSettingsRoute)
                given = DocumentMap { { SectionSwitch::settingsViewArgument, "GENERAL" } };
            // Each of these rows sends the tab argument with value 2. Goals must receive that same
            // map, modes must receive an empty one, and account settings must receive only its
            // settings view, GENERAL.
            QTest::newRow(qPrintable(path))
                << path << tab << screens.value(path) << (withArguments.contains(path) ? tab : given);
            // A second row without arguments shows that these sections add nothing of their own
            // when none are sent.
            if (withArguments.contains(path))
                QTest::newRow(qPrintable(path + " without arguments"))
                    << path << none << screens.value(path) << none;
        }
        // A path that is no section falls back to the home, with the same arguments as the main
        // route.
        QTest::newRow("unknown") << "/nowhere" << none << "MobileParentHome" << home;
        // Paths are matched exactly, so a different letter case counts as unknown.
        QTest::newRow("another case") << "/Goals" << none << "MobileParentHome" << home;
    }
    void showsTheSectionsScreen()
    {
        QFETCH(QString, path);
        QFETCH(DocumentMap, arguments);
        QFETCH(QString, screen);
        QFETCH(DocumentMap, given);
        rig_->selectParentOnPc();
        QVERIFY(rig_->pins.hub.settle([this] { return rig_->familyReady(); }));
        auto shell = showShell();
        QTRY_VERIFY(!shell->isWaiting());
        selectSection(path, arguments);
        QCOMPARE(shell->sectionScreen()->objectName(), screen);
        // The rig keeps a record of each shown view. The home may already be in it from before the
        // section was chosen, so the newest entry is the one to check.
        const QList<MainScreenRig::ShownView> views = rig_->shown(screen);
        QVERIFY(!views.isEmpty());
        QCOMPARE(views.last().arguments, given);
        // A section belongs inside the shell and must not be opened as a popup.
        QVERIFY(!views.last().dialog);
        // A cleared section keeps what is shown.
        rig_->pins.holder().desktopSection().add(std::nullopt);
        testing::WidgetTestWindow::settle();
        QCOMPARE(shell->sectionScreen()->objectName(), screen);
        // The shell remembers the path it was asked for, not the one it fell back to. For
        // "/nowhere" the home is on screen while the section still says "/nowhere".
        QCOMPARE(shell->section().first(), path);
    }

    void floatingActionsOnlyOnTheHome()
    {
        rig_->selectParentOnPc();
        QVERIFY(rig_->pins.hub.settle([this] { return rig_->familyReady(); }));
        auto shell = showShell();
        QTRY_VERIFY(!shell->isWaiting());
        // The expected order matters, because the list is compared as a whole.
        const QStringList four { keyId("switch_mode", "choose_mode_mobile"), keyId("global", "change_user"),
            keyId("global", "add_activity"), keyId("global", "add_session") };
        QCOMPARE(floatingIds(*shell), four);
        QVERIFY(shell->floatingActions()->findChild<QWidget*>(QStringLiteral("ai_help_button")));

        // Reads the stored account and changes one field, so the rest of the document stays as the
        // family set it up.
        DocumentMap account = *rig_->pins.hub.store.read(QStringLiteral("accounts"), PinFamily::account);
        account.insert(QStringLiteral("featuresEnabled"), DocumentList { "quizzes" });
        rig_->pins.hub.put(QStringLiteral("accounts/") + PinFamily::account, account);
        // The changed account reaches the shell by way of the hub, so the check has to wait for
        // it. The quiz action is added after the four fixed ones.
        QTRY_COMPARE(floatingIds(*shell), four + QStringList { keyId("quizzes", "play_quizz") });

        selectSection(DesktopRouter::modesRoute);
        // Leaving the home empties the list of actions, but the help button stays in place.
        QCOMPARE(floatingIds(*shell), QStringList());
        QVERIFY(shell->floatingActions()->findChild<QWidget*>(QStringLiteral("ai_help_button")));
    }

    void theSessionButtonFollowsTheEngine()
    {
        // Without this PC selected the engine cannot start a session.
        rig_->selectParentOnPc(false);
        QVERIFY(rig_->pins.hub.settle([this] { return rig_->familyReady(); }));
        auto shell = showShell();
        QTRY_VERIFY(!shell->isWaiting());
        // The button's text follows this stream: locked offers to start a session, unlocked offers
        // to stop it.
        rig_->engine->locked().add(true);
        QCOMPARE(shell->sessionButton()->toolTip(), text("global", "start_session"));
        testing::WidgetTestWindow::click(shell->sessionButton());
        // As the engine can't start a session here, the click leads to the mode switcher instead.
        // It is opened for the parent as a dialog that can be closed and is not view only.
        QTRY_COMPARE(rig_->shown(QStringLiteral("SwitchProfileView")).size(), 1);
        const MainScreenRig::ShownView switcher = rig_->shown(QStringLiteral("SwitchProfileView")).first();
        QVERIFY(switcher.dialog);
        QCOMPARE(switcher.arguments.value(QStringLiteral("showCloseButton")), DocumentValue(true));
        QCOMPARE(
            switcher.arguments.value(QStringLiteral("targetAvatarId")), DocumentValue(PinFamily::parent));
        QCOMPARE(switcher.arguments.value(QStringLiteral("viewOnly")), DocumentValue(false));

        // The switcher is a popup: it takes the input until it closes.
        BlurredPopup::close(
            rig_->pins.window->window()->findChild<QWidget*>(QStringLiteral("SwitchProfileView")));
        testing::WidgetTestWindow::settle();
        // Sets the unlocked state directly, with no session started, to test the button apart from
        // the engine's own rules.
        rig_->engine->locked().add(false);
        QCOMPARE(shell->sessionButton()->toolTip(), text("global", "stop_session"));
        testing::WidgetTestWindow::click(shell->sessionButton());
        // Here nothing is pushed by the test. The text changes back only if the click made the
        // engine lock again, which may take a few turns of the event loop.
        QTRY_COMPARE(shell->sessionButton()->toolTip(), text("global", "start_session"));
    }

    // Clicks the same button before and after the PC's id is known, to show that the id is the
    // only thing missing.
    void settingsNeedThisPcsId()
    {
        rig_->selectParentOnPc(false);
        QVERIFY(rig_->pins.hub.settle([this] { return rig_->familyReady(); }));
        auto shell = showShell();
        QTRY_VERIFY(!shell->isWaiting());
        auto* settings = shell->findChild<QToolButton*>(QStringLiteral("tid_this_app_settings"));
        testing::WidgetTestWindow::click(settings);
        // Without an id there is no device to show, so the click must open nothing.
        QCOMPARE(openers_->calls, QStringList());
        // There is no settling between this and the next click, so the shell has to use the new id
        // at once.
        rig_->pins.holder().publishDeviceId(PinFamily::pc);
        testing::WidgetTestWindow::click(settings);
        QCOMPARE(openers_->calls, QStringList { "MobileDeviceDetailScreen pc false" });
    }

    // Pairs a menu entry's id with the single line its click must leave in the journal.
    void powerEntriesReachTheHost_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("call");
        QTest::newRow("shut down") << "tid_power_shutdown"
                                   << "native.power:shutdown";
        QTest::newRow("restart") << "tid_power_restart"
                                 << "native.power:restart";
        QTest::newRow("sleep") << "tid_power_sleep"
                               << "native.power:sleep";
    }
    void powerEntriesReachTheHost()
    {
        QFETCH(QString, entry);
        QFETCH(QString, call);
        rig_->selectParentOnPc();
        QVERIFY(rig_->pins.hub.settle([this] { return rig_->familyReady(); }));
        auto shell = showShell();
        QTRY_VERIFY(!shell->isWaiting());
        auto* menu = shell->findChild<PopupMenuButton*>(QStringLiteral("tid_power_menu"));
        menu->open();
        testing::WidgetTestWindow::settle();
        QStringList ids;
        PopupMenuEntry* chosen = nullptr;
        for (PopupMenuEntry* shown : menu->entries()) {
            // An entry without an id adds an empty string, so an unexpected one makes the
            // comparison below fail instead of being skipped.
            ids.append(shown->id().value_or(QString()));
            if (shown->id() == entry)
                chosen = shown;
        }
        // Checks the full menu and its order. It also makes sure that the row's entry was found,
        // so chosen is not null when it is clicked.
        QCOMPARE(ids, (QStringList { "tid_power_shutdown", "tid_power_restart", "tid_power_sleep" }));
        // Drops the calls made while the shell was starting, so that only the click is judged.
        rig_->pins.hub.journal.clear();
        testing::WidgetTestWindow::click(chosen);
        QCOMPARE(rig_->pins.hub.journal.withPrefix(QStringLiteral("native.power")), QStringList { call });
    }

    // The balance header is the face of the bar's balance menu; its entries open the exchange
    // and the change-balance dialog without a child.
    void balanceMenuOpensTheBalanceDialogs_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("screen");
        // Withdraw and deposit open the same dialog and differ only in the type they pass. The
        // exchange is opened with no arguments.
        QTest::addColumn<DocumentMap>("given");
        QTest::newRow("exchange") << "global::exchange"
                                  << "MobileExchange" << DocumentMap {};
        QTest::newRow("withdraw") << "global::withdraw"
                                  << "MobileChangeBalance" << DocumentMap { { "type", "WITHDRAW" } };
        QTest::newRow("deposit") << "global::deposit"
                                 << "MobileChangeBalance" << DocumentMap { { "type", "DEPOSIT" } };
    }
    void balanceMenuOpensTheBalanceDialogs()
    {
        QFETCH(QString, entry);
        QFETCH(QString, screen);
        QFETCH(DocumentMap, given);
        rig_->selectParentOnPc();
        QVERIFY(rig_->pins.hub.settle([this] { return rig_->familyReady(); }));
        auto shell = showShell();
        QTRY_VERIFY(!shell->isWaiting());
        // The face is recorded like any other view, which is how its arguments can be checked
        // without reading its widgets.
        const QList<MainScreenRig::ShownView> faces = rig_->shown(QStringLiteral("MobileNewTopBarBalance"));
        QVERIFY(!faces.isEmpty());
        QCOMPARE(faces.last().arguments,
            (DocumentMap { { "avatarId", PinFamily::parent }, { "style", "PARENT" } }));
        auto* menu = shell->findChild<PopupMenuButton*>(QStringLiteral("tid_balance_menu"));
        menu->open();
        testing::WidgetTestWindow::settle();
        PopupMenuEntry* chosen = nullptr;
        for (PopupMenuEntry* shown : menu->entries())
            if (shown->id() == entry)
                chosen = shown;
        // The menu's full content isn't compared in this test, so a missing entry has to be caught
        // here before the click.
        QVERIFY(chosen);
        testing::WidgetTestWindow::click(chosen);
        QTRY_VERIFY(!rig_->shown(screen).isEmpty());
        // The whole map is compared, so an extra key, such as an avatar id, would fail the row.
        QCOMPARE(rig_->shown(screen).last().arguments, given);
        QVERIFY(rig_->shown(screen).last().dialog);
    }

    void logOutSignsTheAvatarOut()
    {
        rig_->selectParentOnPc();
        QVERIFY(rig_->pins.hub.settle([this] { return rig_->familyReady(); }));
        auto shell = showShell();
        QTRY_VERIFY(!shell->isWaiting());
        testing::WidgetTestWindow::click(shell->findChild<QToolButton*>(QStringLiteral("tid_log_out")));
        // Signing out shows as an empty avatar id in the holder. It may not happen within the
        // click itself, so the check retries.
        QTRY_VERIFY(!rig_->pins.holder().avatarId().currentValue());
    }

    // The card's right edge lines up with the button's, and its top lies 8 pixels below it. In the
    // first row 900 + 40 - 441 = 499 and 20 + 40 + 8 = 68. An empty button rectangle gives 0 - 441
    // = -441 and 0 + 8 = 8, so the card starts outside the window instead of failing.
    void placesTheAvatarCardUnderItsToggle_data()
    {
        QTest::addColumn<QRect>("button");
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<QRect>("card");
        QTest::newRow("in the bar") << QRect(900, 20, 40, 40) << 1280 << QRect(499, 68, 441, 300);
        QTest::newRow("not laid out") << QRect() << 1280 << QRect(-441, 8, 441, 300);
    }
    void placesTheAvatarCardUnderItsToggle()
    {
        QFETCH(QRect, button);
        QFETCH(int, windowWidth);
        QFETCH(QRect, card);
        QCOMPARE(DesktopAvatarCard::cardGeometry(button, windowWidth, 300), card);
    }

    void theAvatarCardClosesByToggleAndOutsideTap()
    {
        rig_->selectParentOnPc();
        QVERIFY(rig_->pins.hub.settle([this] { return rig_->familyReady(); }));
        auto shell = showShell();
        QTRY_VERIFY(!shell->isWaiting());
        testing::WidgetTestWindow::click(shell->avatarCardToggle());
        QVERIFY(shell->isAvatarCardOpen());
        QCOMPARE(
            rig_->shown(QStringLiteral("ChildStyleCard")).last().arguments.value(QStringLiteral("avatarId")),
            DocumentValue(PinFamily::parent));
        const QRect panel = shell->avatarCard()->panel()->geometry();
        // Maps the toggle into window coordinates so that it can be compared with the panel's
        // position inside the card.
        const QRect toggle(
            shell->avatarCardToggle()->mapTo(shell->window(), QPoint()), shell->avatarCardToggle()->size());
        // QRect's bottom is the last row inside the rectangle, hence the + 1. For a 40 pixel
        // button at y 20 it is 59, which puts the panel at 59 + 1 + 8 = 68.
        QCOMPARE(panel.top(), toggle.bottom() + 1 + DesktopAvatarCard::gapBelowButton);
        QCOMPARE(panel.right(), toggle.right());
        testing::WidgetTestWindow::click(shell->avatarCardToggle());
        QVERIFY(!shell->isAvatarCardOpen());

        testing::WidgetTestWindow::click(shell->avatarCardToggle());
        QVERIFY(shell->isAvatarCardOpen());
        // Clicks the card widget near its corner, away from the panel. This needs a chosen
        // position, so it uses QTest directly.
        QTest::mouseClick(shell->avatarCard(), Qt::LeftButton, {}, QPoint(5, 5));
        testing::WidgetTestWindow::settle();
        QVERIFY(!shell->isAvatarCardOpen());

        // Closing the shell closes its card.
        testing::WidgetTestWindow::click(shell->avatarCardToggle());
        QVERIFY(shell->isAvatarCardOpen());
        // The card is looked for from the window because the shell is already destroyed. Settling
        // first gives a deferred deletion time to run.
        shell.reset();
        testing::WidgetTestWindow::settle();
        QVERIFY(!rig_->pins.window->window()->findChild<DesktopAvatarCard*>());
    }

    void collapsingTheMenuKeepsTheSection()
    {
        rig_->selectParentOnPc();
        QVERIFY(rig_->pins.hub.settle([this] { return rig_->familyReady(); }));
        auto shell = showShell();
        QTRY_VERIFY(!shell->isWaiting());
        // Picks a section other than the home, so that a collapse which reset the shell to its
        // start would be noticed.
        selectSection(DesktopRouter::modesRoute);
        // The width is read from the side menu's parent, as that is the widget expected to change
        // size.
        QCOMPARE(shell->sideMenu()->parentWidget()->width(), DashboardScreenNew::menuWidth);
        testing::WidgetTestWindow::click(shell->menuToggle());
        QCOMPARE(shell->sideMenu()->parentWidget()->width(), DashboardScreenNew::collapsedMenuWidth);
        // The menu view has to learn of the collapse as well, so its newest record must carry the
        // flag.
        QCOMPARE(rig_->shown(QStringLiteral("MobileParentSettingsView"))
                     .last()
                     .arguments.value(QStringLiteral("collapsed")),
            DocumentValue(true));
        QCOMPARE(shell->sectionScreen()->objectName(), QStringLiteral("ModesScreenMobileWeb"));
    }

    // Password reset works for a manager and a child alike. Notification settings and pairing are
    // for managers, and a child gets a toast instead. One-off actions are only tried as a manager.
    void handlesAppLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("manager");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("refused");
        const QString reset = "https://app.test/?mode=resetPassword&oobCode=abc";
        const QString oneOff = "https://app.test/one-off-action?e=a%40b.c&did=d1&ts=1&act=x&h=f0";
        const QString notifications = "https://app.test/open-settings-notifications";
        const QString pairing = "https://app.test/qr_code_education?code=123";
        QTest::newRow("reset, manager") << reset << true << "MobileResetPasswordDialog"
                                        << "" << false;
        QTest::newRow("reset, child") << reset << false << "MobileResetPasswordDialog"
                                      << "" << false;
        QTest::newRow("one-off, manager") << oneOff << true << "OneOffActionView"
                                          << "" << false;
        QTest::newRow("notifications, manager")
            << notifications << true << "" << DesktopRouter::mobileAvatarSettingsRoute << false;
        QTest::newRow("notifications, child") << notifications << false << ""
                                              << "" << true;
        // Pairing as a manager has no dialog, route or toast to check here; only the taking of the
        // link can be seen.
        QTest::newRow("pairing, manager") << pairing << true << ""
                                          << "" << false;
        QTest::newRow("pairing, child") << pairing << false << ""
                                        << "" << true;
        // Has the same empty columns as the pairing row above, but this link must be left alone.
        QTest::newRow("something else") << "https://app.test/elsewhere" << true << ""
                                        << "" << false;
    }
    void handlesAppLinks()
    {
        QFETCH(QString, link);
        QFETCH(bool, manager);
        QFETCH(QString, dialog);
        QFETCH(QString, route);
        QFETCH(bool, refused);
        // Starts navigation at the main route, so that topRoute has a known value when a link
        // opens nothing.
        rig_->startDesktop(DesktopRouter::mainRoute);
        rig_->selectParentOnPc();
        QVERIFY(rig_->pins.hub.settle([this] { return rig_->familyReady(); }));
        // Set once the family is ready, so that loading the selection doesn't replace the row's
        // role.
        rig_->pins.holder().isManager().add(manager);
        auto shell = showShell();
        QTRY_VERIFY(!shell->isWaiting());
        // The shell has shown views of its own by now, so only the growth from here on counts.
        const qsizetype before = rig_->views.size();
        AppLinkService::instance().link().add(link);
        testing::WidgetTestWindow::settle();
        // A link counts as known if any visible result is expected. Pairing as a manager has none,
        // so it is recognised by its address.
        const bool known = !dialog.isEmpty() || !route.isEmpty() || refused || link.contains("qr_code");
        // A handled link is cleared from the stream, and an unknown one stays there. For
        // "/elsewhere" known is false, so the value must still be present.
        QCOMPARE(AppLinkService::instance().link().currentValue().has_value(), !known);
        if (!dialog.isEmpty()) {
            QCOMPARE(rig_->views.size(), before + 1);
            QCOMPARE(rig_->views.last().screen, dialog);
            // Checking one query value per dialog shows that the link's parameters were read and
            // passed on, not just its path.
            if (dialog == QLatin1String("MobileResetPasswordDialog"))
                QCOMPARE(rig_->views.last().arguments.value(QStringLiteral("oobCode")), DocumentValue("abc"));
            else
                QCOMPARE(rig_->views.last().arguments.value(QStringLiteral("did")), DocumentValue("d1"));
        } else {
            QCOMPARE(rig_->views.size(), before);
        }
        QCOMPARE(rig_->topRoute(), route.isEmpty() ? DesktopRouter::mainRoute : route);
        // Compares both ways: the toast must appear for a refused link and must be absent for the
        // others.
        QCOMPARE(toasts().contains(text("global", "toast_not_parent_to_perform")), refused);
        // A null link does nothing.
        AppLinkService::instance().link().add(std::nullopt);
        testing::WidgetTestWindow::settle();
        QCOMPARE(rig_->topRoute(), route.isEmpty() ? DesktopRouter::mainRoute : route);
    }
};

QTEST_MAIN(TestDashboardScreenNew)
#include "test_dashboard_screen_new.moc"
