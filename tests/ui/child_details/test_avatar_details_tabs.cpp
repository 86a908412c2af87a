/*
 * Drives the child details screen the way a parent would reach it and checks its menus, floating
 * actions, tabs, rule changes and closing. State goes in through the hub streams, the account
 * store or an injected fault. Results are read back from the widgets, the navigator, the toasts
 * and the recorded opener calls. Each test gets a new rig from init(), and most then call open(),
 * which pushes the route and waits for content. Rules and the fake network source have to be in
 * place before open(), because some checks read the screen at once, without waiting for a later
 * update.
 */
#include "cloud/fault_injector.h"
#include "cloud/sqlite_document_store.h"
#include "foundation/loc_key.h"
#include "foundation/stream_controller.h"
#include "foundation/string_extensions.h"
#include "hub/selected_dependencies_service.h"
#include "model/calendar.h"
#include "services/temporary_rule_names.h"
#include "support/ui/parent_home_rig.h"
#include "ui/child_details/avatar_details_tabs.h"
#include "widgets/buttons/icon_button_dropdown.h"
#include "widgets/buttons/popup_menu_button.h"
#include "widgets/buttons/popup_menu_entry.h"
#include "widgets/layout/lazy_indexed_stack.h"
#include "widgets/platform/online_status_source.h"
#include "widgets/waiting/offline_widget.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

using namespace zentavo;

namespace {

const qint64 nowMs = PinServicesRig::defaultNowMs;
const QString kid = PinFamily::kid;

QString text(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

// Builds a rule for the kid on device "ALL". The name, type and calendar are what the tests vary,
// since the summary actions depend on all three.
ModeRule rule(const QString& id, const QString& name, ModeRuleType type, bool inForce = true)
{
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(nowMs, Qt::UTC);
    ModeRule::Fields f;
    f.id = id;
    f.name = name;
    f.ruleType = type;
    f.avatars = { kid };
    f.devices = { QStringLiteral("ALL") };
    // The calendar alone decides whether the rule is in force. The daily one starts a day before
    // now, so it already covers now; the one-off is dated 30 days back and no longer matches.
    f.calendars = { inForce ? Calendar::instanceDaily(Timestamp::fromDateTime(now.addDays(-1)), std::nullopt)
                            : Calendar::instanceOneOff(Timestamp::fromDateTime(now.addDays(-30))) };
    return ModeRule(f);
}

// The name matters as much as the type: the "wrong name" row uses the same RESTRICTED type under
// another name and is not treated as a block.
ModeRule block(bool inForce = true)
{
    return rule(
        QStringLiteral("r-block"), TemporaryRuleNames::userBlocked, ModeRuleType::RESTRICTED, inForce);
}

ModeRule pass()
{
    return rule(QStringLiteral("r-pass"), TemporaryRuleNames::accessPass, ModeRuleType::ALLOWED);
}

// Lets a test decide when the network changes: a value added to the controller reaches whoever
// listens to networkStatusStream().
class FakeOnlineStatus : public OnlineStatusSource {
public:
    Stream<NetworkStatusEnum> networkStatusStream() const override { return controller.stream(); }
    StreamController<NetworkStatusEnum> controller;
};

const QString addActivity = QStringLiteral("global::add_activity");
const QString addSession = QStringLiteral("global::add_session");
const QString giveAPass = QStringLiteral("app_constants::pagetitle_access_pass_new");
const QString editPass = QStringLiteral("app_constants::pagetitle_edit_access_pass_new");
const QString revokePass = QStringLiteral("app_constants::pagetitle_revoke_access_pass_user_new");
const QString blockUser = QStringLiteral("app_constants::pagetitle_block_user");
const QString editBlock = QStringLiteral("app_constants::pagetitle_edit_users_block");
const QString unblock = QStringLiteral("app_constants::pagetitle_unblock_user");

} // namespace

// The child details screen of the parent console, on the desktop routes.
class TestAvatarDetailsTabs : public QObject {
    Q_OBJECT

    // Outlives every screen of the tests.
    FakeOnlineStatus online_;
    // Declared after online_ and therefore destroyed before it, so no screen held by the rig can
    // outlive the source it listens to.
    std::unique_ptr<ParentHomeRig> rig_;

    // Null when the current page is of another type, for example after the screen has closed
    // itself.
    AvatarDetailsTabs* screen() const
    {
        return qobject_cast<AvatarDetailsTabs*>(rig_->navigator->currentPage());
    }
    HubStreams& streams() { return rig_->services->hub.streams(); }

    // Opens the kid's screen through the route, on top of `below` when that is given, so that
    // closing has a page to fall back to. It returns null both when another page is on top and
    // when the content does not appear in time, hence the QVERIFY after each call.
    AvatarDetailsTabs* open(const QString& below = {})
    {
        if (!below.isEmpty())
            rig_->navigator->pushNamed(below);
        rig_->navigator->pushNamed(DesktopRouter::avatarDetailsRoute, kid);
        rig_->showNavigator();
        AvatarDetailsTabs* shown = screen();
        // With a null page the wait is skipped, because the lambda would dereference it; the null
        // is then returned below.
        if (shown && !rig_->settle([shown] { return shown->showsContent(); }))
            return nullptr;
        return shown;
    }

    // Feeds the hub stream directly, so the rules reach the screen without documents in the store.
    // Tests that delete a rule store its document themselves.
    void publishRules(const QList<ModeRule>& rules) { streams().listOfModeRules.add(rules); }

private Q_SLOTS:
    // A new rig per test starts with empty toast and call records, which the comparisons against
    // whole lists rely on.
    void init()
    {
        rig_ = std::make_unique<ParentHomeRig>();
        rig_->start();
    }
    void cleanup() { rig_.reset(); }

    // The child's balance header is the face of the balance menu, whose entries open the
    // exchange and change-balance dialogs for this child.
    void balanceMenuOpensTheDialogsForTheChild_data()
    {
        // Both columns are matched as whole strings: `entry` against the id of a menu entry,
        // `call` against one recorded line. The kid's id in `call` proves that the dialog opens
        // for this child.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("call");
        QTest::newRow("exchange") << "global::exchange"
                                  << "MobileExchange avatarId=" + kid;
        QTest::newRow("withdraw") << "global::withdraw"
                                  << "MobileChangeBalance avatarId=" + kid + " type=WITHDRAW";
        QTest::newRow("deposit") << "global::deposit"
                                 << "MobileChangeBalance avatarId=" + kid + " type=DEPOSIT";
    }
    void balanceMenuOpensTheDialogsForTheChild()
    {
        QFETCH(QString, entry);
        QFETCH(QString, call);
        AvatarDetailsTabs* shown = open();
        QVERIFY(shown);
        // Widgets built through the openers are recorded in `made`, dialogs opened by a click in
        // `calls`. This checks that the header was built for the kid in the USER_DETAIL style.
        QVERIFY(rig_->openers.made.contains(
            RecordingScreenOpeners::entry(QStringLiteral("MobileNewTopBarBalance"),
                QVariantMap { { QStringLiteral("avatarId"), kid },
                    { QStringLiteral("style"), QStringLiteral("USER_DETAIL") } })));
        auto* dropdown = shown->findChild<IconButtonDropdown*>();
        QVERIFY(dropdown);
        dropdown->menu()->open();
        testing::WidgetTestWindow::settle();
        PopupMenuEntry* chosen = nullptr;
        // `chosen` stays null when no entry has the id, and the check below then stops the test
        // before the click.
        for (PopupMenuEntry* item : dropdown->menu()->entries())
            if (item->id() == entry)
                chosen = item;
        QVERIFY(chosen);
        testing::WidgetTestWindow::click(chosen);
        // Polls instead of checking once, as the dialog may be opened after the click has
        // returned.
        QTRY_VERIFY(rig_->openers.calls.contains(call));
    }

    void theOfflineBannerFollowsTheNetwork()
    {
        // Set before open(), so that the screen is built with the fake as its source.
        rig_->childDetails->online = &online_;
        AvatarDetailsTabs* shown = open();
        QVERIFY(shown);
        // The banner widget is there while the network is up too. Going offline and back changes
        // isBannerShown(), so one pointer serves the whole test.
        auto* banner = shown->findChild<OfflineWidget*>();
        QVERIFY(banner);
        QVERIFY(!banner->isBannerShown());
        online_.controller.add(NetworkStatusEnum::inactive);
        QVERIFY(rig_->settle([banner] { return banner->isBannerShown(); }));
        online_.controller.add(NetworkStatusEnum::active);
        QVERIFY(rig_->settle([banner] { return !banner->isBannerShown(); }));
    }

    void summaryActionsFollowTheRulesInForce_data()
    {
        // `rules` is an index into `table` in the test body, so a new case needs a row here and a
        // list at the same position there.
        QTest::addColumn<int>("rules");
        QTest::addColumn<QStringList>("ids");
        // rules: 0 none, 1 a pass, 2 a block, 3 both, 4 a block of another name, 5 a block not in force.
        QTest::newRow("none") << 0 << QStringList { addActivity, addSession, giveAPass, blockUser };
        QTest::newRow("pass") << 1
                              << QStringList { addActivity, addSession, editPass, revokePass, blockUser };
        QTest::newRow("block") << 2 << QStringList { addActivity, addSession, editBlock, unblock };
        // A block outranks a pass: with both in force the ids equal those of the block alone, and
        // neither pass action is offered.
        QTest::newRow("both") << 3 << QStringList { addActivity, addSession, editBlock, unblock };
        QTest::newRow("wrong name") << 4 << QStringList { addActivity, addSession, giveAPass, blockUser };
        QTest::newRow("calendar not matching")
            << 5 << QStringList { addActivity, addSession, giveAPass, blockUser };
    }
    void summaryActionsFollowTheRulesInForce()
    {
        QFETCH(int, rules);
        QFETCH(QStringList, ids);
        const QList<QList<ModeRule>> table {
            {},
            { pass() },
            { block() },
            { pass(), block() },
            { rule(QStringLiteral("r-x"), QStringLiteral("Homework block"), ModeRuleType::RESTRICTED) },
            { block(false) },
        };
        // Published before the screen opens, because the ids are compared right after open() with
        // no further wait. The comparison covers their order as well.
        publishRules(table[rules]);
        AvatarDetailsTabs* details = open();
        QVERIFY(details);
        QCOMPARE(details->floatingActionIds(), ids);
    }

    void otherTabsOfferOnlyHelp()
    {
        publishRules({ block() });
        // Under this rule the summary offers four actions, so an empty list later on shows that
        // leaving the tab removed them.
        AvatarDetailsTabs* details = open();
        QVERIFY(details);
        // Starts at 1 because tab 0 is the summary, which is selected at first.
        for (int tab = 1; tab < AvatarDetailsTabs::tabCount; ++tab) {
            // The button is found by its name, "tab_" plus the entry at the tab's index: tab 1
            // gives "tab_activities". The names must stay in tab order and cover every index below
            // tabCount.
            QTest::mouseClick(
                details->findChild<QToolButton*>(QStringLiteral("tab_")
                    + QStringList { "summary", "activities", "transactions", "modes", "sessions" }[tab]),
                Qt::LeftButton);
            // The selected tab and the index of the page stack are separate values, so the wait
            // ends when both have reached `tab` and the actions are gone.
            QVERIFY(rig_->settle([details, tab] {
                return details->selectedTab() == tab && details->tabs()->index() == tab
                    && details->floatingActionIds().isEmpty();
            }));
            // The button stays even though no action ids are left.
            QVERIFY(details->hasFloatingButton());
        }
    }

    void theSummaryIsKeptAcrossTabs()
    {
        AvatarDetailsTabs* details = open();
        QVERIFY(details);
        // Remembered so that the last check can compare pointers: the same widget must come back,
        // not a new one that looks alike.
        QWidget* summary = details->tabs()->page(0);
        QVERIFY(summary);
        QCOMPARE(summary->objectName(), QStringLiteral("MobileParentSelectedUserDashboard"));
        details->selectTab(1);
        QVERIFY(rig_->settle([details] { return details->tabs()->index() == 1; }));
        QVERIFY(rig_->openers.made.contains(QStringLiteral("ActivitiesScreenMobileWeb avatarId=") + kid
            + QStringLiteral(" filterType=DATA_GRID")));
        details->selectTab(0);
        QVERIFY(rig_->settle([details] { return details->tabs()->index() == 0; }));
        QCOMPARE(details->tabs()->page(0), summary);
    }

    void unblockingDeletesThenRecordsAndTells()
    {
        // The rule is stored first, so that the unblocking has a document to delete.
        rig_->putInAccount(QStringLiteral("mode_rule/r-block"), block().forRequest());
        AvatarDetailsTabs* details = open();
        QVERIFY(details);
        QVERIFY(StoreFixture::await(details->unblockUser(PinFamily::kidAvatar(), block())).ok());
        QVERIFY(!rig_->pins.hub.store.read(
            rig_->accountPath(QStringLiteral("mode_rule")), QStringLiteral("r-block")));
        // Comparing the whole list also proves that there was one toast and no more.
        QCOMPARE(rig_->toasts.shown,
            QStringList { QStringLiteral("SUCCESS ")
                + StringExtensions::inject(
                    text("block_user_dialog", "successfully_unblocked_msg"), QStringLiteral("Sam")) });
        // The action record may reach the store after the task has finished, so the store is
        // polled until a matching reason turns up.
        QVERIFY(rig_->settle([this] {
            for (const DocumentSnapshot& action :
                rig_->pins.hub.store.readAll(rig_->accountPath(QStringLiteral("actions")))) {
                if (action.data().value(QStringLiteral("reason")).toString()
                    == QStringLiteral("All modes for Sam have been unblocked"))
                    return true;
            }
            return false;
        }));
    }

    void aFailedRevokeRecordsNothing()
    {
        rig_->putInAccount(QStringLiteral("mode_rule/r-pass"), pass().forRequest());
        AvatarDetailsTabs* details = open();
        QVERIFY(details);
        // The fault is armed after the document has been stored, so that it hits the revoke and
        // not the set-up. It is bound to this one path.
        rig_->pins.hub.store.store->faults().failNext(FaultInjector::Operation::Write,
            rig_->accountPath(QStringLiteral("mode_rule/r-pass")), QStringLiteral("unavailable"));
        QVERIFY(!StoreFixture::await(details->revokeAccessPass(PinFamily::kidAvatar(), pass())).ok());
        QVERIFY(rig_->pins.hub.store.read(
            rig_->accountPath(QStringLiteral("mode_rule")), QStringLiteral("r-pass")));
        QCOMPARE(rig_->toasts.shown,
            QStringList { QStringLiteral("ERROR ")
                + StringExtensions::inject(
                    text("child_details", "error_not_revoked"), QStringLiteral("Sam")) });
        // Missing records cannot be waited for, so pending work is run first to give a late one
        // the chance to appear.
        rig_->pins.hub.pump();
        QVERIFY(rig_->pins.hub.store.readAll(rig_->accountPath(QStringLiteral("actions"))).isEmpty());
    }

    void aDeletedChildClosesTheScreenOnce_data()
    {
        QTest::addColumn<QString>("below");
        QTest::addColumn<QString>("shownAfter");
        QTest::newRow("pops to what was below") << DesktopRouter::selectUserRoute << "selectUser";
        QTest::newRow("the dashboard when alone") << QString() << "mainScreen";
    }
    void aDeletedChildClosesTheScreenOnce()
    {
        QFETCH(QString, below);
        QFETCH(QString, shownAfter);
        AvatarDetailsTabs* details = open(below);
        QVERIFY(details);
        // The kid is absent from this list, which is how the screen learns of the deletion.
        streams().listOfAvatars.add(QList<Avatar> { PinFamily::parentAvatar() });
        QVERIFY(rig_->settle([this, shownAfter] { return rig_->topPage() == shownAfter; }));
        // Taken after the screen has closed. The next list lacks the kid too, and a second close
        // would change the depth or the top page.
        const int depth = rig_->navigator->depth();
        // Later lists change nothing more.
        streams().listOfAvatars.add(QList<Avatar> {});
        rig_->pins.hub.pump();
        QCOMPARE(rig_->topPage(), shownAfter);
        QCOMPARE(rig_->navigator->depth(), depth);
    }

    void aMissingChildNeverShowsContent()
    {
        // open() passes the kid's id, so the routes are pushed by hand here to use an id that no
        // avatar has.
        rig_->navigator->pushNamed(DesktopRouter::selectUserRoute);
        rig_->navigator->pushNamed(DesktopRouter::avatarDetailsRoute, QStringLiteral("nobody"));
        rig_->showNavigator();
        QVERIFY(rig_->settle([this] { return rig_->topPage() == QStringLiteral("selectUser"); }));
    }

    void theWebVariantHasNoSessionToggle()
    {
        // Built directly, without the navigator. As a local it is destroyed before cleanup() drops
        // the rig whose childDetails it was given.
        AvatarDetailsTabs details(*rig_->childDetails, kid, AvatarDetailsTabs::Variant::web);
        details.show();
        QVERIFY(rig_->settle([&details] { return details.showsContent(); }));
        QVERIFY(!details.findChild<QToolButton*>(QStringLiteral("tid_session_toggle")));
        // Finding this button shows that the controls have been built, so the missing toggle is
        // not just a matter of looking too early.
        QVERIFY(details.findChild<QToolButton*>(QStringLiteral("tid_log_out")));
        QCOMPARE(
            details.findChild<QLabel*>(QStringLiteral("tid_avatar_name"))->text(), QStringLiteral("Sam"));
    }
};

QTEST_MAIN(TestAvatarDetailsTabs)
#include "test_avatar_details_tabs.moc"
