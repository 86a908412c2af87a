/*
 * Checks the side menu of the parent console: which entries it shows and in what order, which one
 * is highlighted, how it looks collapsed and what a click does. A test first prepares the account
 * and surveys in the rig's hub, then calls open(), which builds the menu for a given viewer, width
 * and route. entries() and highlighted() read the result back from the widgets, whose object names
 * have the form page::key. The tests that click also mount a navigator before opening the menu,
 * and compare the section it ends up in.
 */
#include "hub/global_data_holder.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "model/account.h"
#include "support/ui/parent_console_rig.h"
#include "ui/parent_menu/mobile_parent_settings_view.h"
#include "widgets/badges/count_badge.h"
#include "widgets/badges/surveys_pending_builder.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/navigation/desktop_pages.h"
#include "widgets/navigation/desktop_router.h"

#include <QLabel>
#include <QTest>

using namespace zentavo;

namespace {

// In the order they stand on screen, since the lists are compared with entries() position by
// position.
const QStringList alwaysShown { "global::dashboard", "global::activities", "global::goals",
    "global::transactions", "global::sessions", "drawer_mobile::manage_users",
    "app_constants::pagetitle_devices", "drawer_mobile::tid_modes_manage",
    "drawer_mobile::manage_always_allowed_apps", "drawer_mobile::menu_app_categories",
    "drawer_mobile::menu_bonuses", "drawer_mobile::menu_rewards", "drawer_mobile::menu_ideas_and_issues" };

// Mode rules are every parent's entry, the staff's in amber.
QStringList withTail(QStringList head, const QStringList& middle)
{
    // The middle holds the entries that depend on the account, the viewer or the surveys. They sit
    // between the fixed entries and the tail, web history before surveys. head is a copy, so
    // alwaysShown stays as it is.
    head += middle;
    head.append(QStringLiteral("page_historical_learning_cards::title"));
    head.append(QStringLiteral("app_constants::pagetitle_mode_rules"));
    head += QStringList { "app_constants::pagetitle_events_log", "app_constants::pagetitle_daily_summaries",
        "drawer_mobile::menu_account_settings" };
    return head;
}

} // namespace

// The parent console's side menu.
class TestMobileParentSettingsView : public QObject {
    Q_OBJECT

    std::unique_ptr<ParentConsoleRig> rig_;
    // Owned by the test and replaced by open(); cleanup() deletes it ahead of the rig it was built
    // on.
    MobileParentSettingsView* menu_ = nullptr;

    // The account id defaults to the family's. It is separate from the selectedAccount stream, so
    // a test can open the menu for a known id while the account itself is not loaded.
    void open(
        bool staff, bool collapsed, const QString& route, std::optional<QString> account = PinFamily::account)
    {
        delete menu_;
        menu_ = new MobileParentSettingsView(*rig_->menu, std::move(account), staff, collapsed, route);
        rig_->show(menu_,
            collapsed ? MobileParentSettingsView::collapsedWidth : MobileParentSettingsView::expandedWidth);
        // Lets the streams deliver before the caller looks; some tests compare right away, without
        // retrying.
        rig_->pins.hub.pump(20);
    }

    // The entries shown, top to bottom.
    QStringList entries() const
    {
        QStringList ids;
        // findChildren follows the object tree, which need not be the order on screen, hence the
        // sort below.
        for (InkWellT* well : menu_->findChildren<InkWellT*>()) {
            // The "::" picks out menu entries from other ink wells. isVisibleTo() asks about
            // visibility within the menu, so the result does not depend on the window being on
            // screen.
            if (well->objectName().contains(QStringLiteral("::")) && well->isVisibleTo(menu_))
                ids.append(well->objectName());
        }
        // Positions are mapped to the menu, because y values of wells with different parents
        // cannot be compared directly.
        std::sort(ids.begin(), ids.end(), [this](const QString& a, const QString& b) {
            return entry(a)->mapTo(menu_, QPoint()).y() < entry(b)->mapTo(menu_, QPoint()).y();
        });
        return ids;
    }
    // Finds hidden entries too and gives null for an unknown id, unlike entries(), which leaves
    // hidden ones out.
    InkWellT* entry(const QString& id) const { return menu_->findChild<InkWellT*>(id); }
    // Goes through the shown entries, so a selected but hidden one does not count.
    QStringList highlighted() const
    {
        QStringList ids;
        for (const QString& id : entries()) {
            if (entry(id)->property("selected").toBool())
                ids.append(id);
        }
        return ids;
    }
    // Writes surveys/s0, surveys/s1 and so on, all enabled. With 0 nothing is written and no
    // survey is pending.
    void putSurveys(int enabled)
    {
        for (int i = 0; i < enabled; ++i) {
            rig_->pins.hub.put(QStringLiteral("surveys/s") + QString::number(i),
                DocumentMap { { QStringLiteral("enabled"), DocumentValue(true) },
                    { QStringLiteral("question"), DocumentValue(QStringLiteral("Q")) } });
        }
    }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<ParentConsoleRig>();
        rig_->start();
    }
    void cleanup()
    {
        delete menu_;
        // Qt Test runs all functions on one object, and open() starts by deleting menu_. A pointer
        // left over from the last test would be deleted twice.
        menu_ = nullptr;
        // The order matters: the menu goes first, then the navigator, and last the rig that holds
        // what both were using.
        rig_->unmountNavigator();
        rig_.reset();
    }

    void entriesFollowTheAccountTheViewerAndTheSurveys_data()
    {
        QTest::addColumn<bool>("accountKnown");
        QTest::addColumn<bool>("webBlocking");
        QTest::addColumn<bool>("staff");
        QTest::addColumn<int>("surveys");
        QTest::addColumn<QStringList>("expected");
        const QString web = QStringLiteral("web_history::page_title");
        const QString surveys = QStringLiteral("surveys::surveys");
        // The feature is switched on in the stored account, but the stream holds no account, so
        // web history must stay out.
        QTest::newRow("account not loaded") << false << true << false << 0 << withTail(alwaysShown, {});
        QTest::newRow("web blocking off") << true << false << false << 0 << withTail(alwaysShown, {});
        QTest::newRow("web blocking on") << true << true << false << 0 << withTail(alwaysShown, { web });
        // Staff get the surveys entry with nothing to vote on; a parent needs at least one pending
        // survey, as the row after this shows.
        QTest::newRow("staff, nothing pending")
            << true << false << true << 0 << withTail(alwaysShown, { surveys });
        QTest::newRow("two surveys pending")
            << true << true << false << 2 << withTail(alwaysShown, { web, surveys });
    }
    void entriesFollowTheAccountTheViewerAndTheSurveys()
    {
        QFETCH(bool, accountKnown);
        QFETCH(bool, webBlocking);
        QFETCH(bool, staff);
        QFETCH(int, surveys);
        QFETCH(QStringList, expected);
        if (webBlocking) {
            rig_->updateAccount({ { QStringLiteral("featuresEnabled"),
                DocumentValue(DocumentList { DocumentValue(QStringLiteral("web_blocking")) }) } });
            // Waits until the stream itself carries the feature. The empty account pushed further
            // down has to come after this update, or the update could bring the account back.
            QVERIFY(rig_->settle([this] {
                const auto account = rig_->hub().streams().selectedAccount.currentValue();
                return account && account->isFeautureEnabled(AccountFeatures::WEB_BLOCKING);
            }));
        }
        putSurveys(surveys);
        if (!accountKnown)
            rig_->hub().streams().selectedAccount.add(std::nullopt);
        open(staff, false, DesktopRouter::mainRoute);
        // Retried, as the survey entry depends on documents that may arrive after the menu was
        // built.
        QTRY_COMPARE(entries(), expected);
        // With surveys pending the badge must show their number, so 2 written surveys give a count
        // of 2.
        if (surveys > 0) {
            auto* badge = menu_->findChild<CountBadge*>(QStringLiteral("surveys_to_vote_badge"));
            QVERIFY(badge);
            QCOMPARE(badge->count(), surveys);
        }
    }

    void theSelectedPathHighlightsOneEntry_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("dashboard") << DesktopRouter::mainRoute << QStringList { "global::dashboard" };
        QTest::newRow("users") << DesktopRouter::avatarsRoute
                               << QStringList { "drawer_mobile::manage_users" };
        // This test leaves web blocking off, so the entry is not shown; the highlight must not
        // move to another entry instead.
        QTest::newRow("web history while hidden") << DesktopRouter::webHistoryRoute << QStringList {};
        // A route that belongs to no entry highlights nothing, with no fallback to the dashboard.
        QTest::newRow("a path of no entry") << QStringLiteral("/main/") << QStringList {};
    }
    void theSelectedPathHighlightsOneEntry()
    {
        QFETCH(QString, route);
        QFETCH(QStringList, expected);
        open(false, false, route);
        QCOMPARE(highlighted(), expected);
    }

    void collapsedShowsIconsWithTooltips()
    {
        // Turns on web history as well, so that its entry can take part in the tooltip check at
        // the end.
        rig_->updateAccount({ { QStringLiteral("featuresEnabled"),
            DocumentValue(DocumentList { DocumentValue(QStringLiteral("web_blocking")) }) } });
        open(false, true, DesktopRouter::mainRoute);
        QCOMPARE(menu_->width(), MobileParentSettingsView::collapsedWidth);
        // Collapsed, the text labels and badges must not exist at all; merely hidden ones would
        // still be found here.
        QVERIFY(menu_->findChildren<QLabel*>(QStringLiteral("menu_entry_text")).isEmpty());
        QVERIFY(menu_->findChildren<CountBadge*>().isEmpty());
        // One tooltip is compared with its text; the loop below just makes sure that no shown
        // entry lacks one, since collapsed entries have no other wording.
        QCOMPARE(entry(QStringLiteral("global::dashboard"))->toolTip(), LocKey("global", "dashboard").text());
        for (const QString& id : entries())
            QVERIFY2(!entry(id)->toolTip().isEmpty(), qPrintable(id));
    }

    // Every route entry switches the section; the always-allowed apps open their popup and the
    // section stays.
    void tapsSwitchTheSection_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("route");
        QTest::newRow("dashboard") << "global::dashboard" << DesktopRouter::mainRoute;
        QTest::newRow("goals") << "global::goals" << DesktopRouter::goalsRoute;
        QTest::newRow("users") << "drawer_mobile::manage_users" << DesktopRouter::avatarsRoute;
        QTest::newRow("devices") << "app_constants::pagetitle_devices" << DesktopRouter::devicesRoute;
        QTest::newRow("web history") << "web_history::page_title" << DesktopRouter::webHistoryRoute;
        QTest::newRow("event log") << "app_constants::pagetitle_events_log" << DesktopRouter::eventsRoute;
        QTest::newRow("daily summaries")
            << "app_constants::pagetitle_daily_summaries" << DesktopRouter::dailySummariesRoute;
        QTest::newRow("account settings")
            << "drawer_mobile::menu_account_settings" << DesktopRouter::accountSettingsRoute;
        // An empty route marks the entry that opens a popup instead of switching the section.
        QTest::newRow("always-allowed apps") << "drawer_mobile::manage_always_allowed_apps" << QString();
    }
    void tapsSwitchTheSection()
    {
        QFETCH(QString, id);
        QFETCH(QString, route);
        // The web history row needs its entry to exist, and that takes the web blocking feature.
        rig_->updateAccount({ { QStringLiteral("featuresEnabled"),
            DocumentValue(DocumentList { DocumentValue(QStringLiteral("web_blocking")) }) } });
        rig_->mountNavigator(DesktopPages {});
        rig_->hub().streams().selectedAccount.add(rig_->hub().streams().selectedAccount.currentValue());
        // No row leads to the sessions route, so a highlight still on sessions after the popup
        // shows that the selection did not move.
        open(false, false, DesktopRouter::sessionsRoute);
        const QString before = rig_->section();
        QVERIFY(entry(id));
        QTest::mouseClick(entry(id), Qt::LeftButton);
        if (route.isEmpty()) {
            // value(0) gives an empty string while no call has been recorded, so the check can be
            // retried without reading past the end of the list.
            QTRY_COMPARE(rig_->openers.calls.value(0), QStringLiteral("AlwaysAllowedAppCategoryDialog"));
            QCOMPARE(rig_->section(), before);
            QCOMPARE(highlighted(), QStringList { "global::sessions" });
        } else {
            // The section reads as the route, a space and its arguments. Including the space keeps
            // a longer route with the same beginning from passing.
            QVERIFY2(rig_->section().startsWith(route + QLatin1Char(' ')), qPrintable(rig_->section()));
        }
    }
};

QTEST_MAIN(TestMobileParentSettingsView)
#include "test_mobile_parent_settings_view.moc"
