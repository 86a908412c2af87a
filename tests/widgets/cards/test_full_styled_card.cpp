/*
 * Drives the real card widget in a test window: feeds the rig's streams, clicks the settings menu
 * or the location button, then checks widget names, recorded screen openings, toasts and stored
 * documents. Helpers build the temporary rules and wrap the window, so a test reads as feed, show,
 * click, compare. Each test gets a fresh rig and opener recorder, and the window exists once
 * showCard has run. Widgets are looked up by names that contain the child's name or a localised
 * text, so the English table has to be loaded before any test runs.
 */
#include "foundation/language_state.h"
#include "foundation/loc_key.h"
#include "foundation/localisation_payload.h"
#include "foundation/string_extensions.h"
#include "model/account.h"
#include "model/account_features.h"
#include "model/calendar.h"
#include "model/friendly_token_gems.h"
#include "services/temporary_rule_names.h"
#include "support/widgets/card_rig.h"
#include "support/widgets/recording_screen_openers.h"
#include "support/widgets/widget_test_window.h"
#include "widgets/buttons/custom_menu.h"
#include "widgets/buttons/popup_menu_button.h"
#include "widgets/buttons/popup_menu_entry.h"
#include "widgets/cards/child_style_card.h"
#include "widgets/cards/full_styled_card.h"
#include "widgets/overlay/dismissible_toast.h"

#include <QVBoxLayout>
#include <QtTest>

using namespace zentavo;
using zentavo::testing::WidgetTestWindow;

namespace {

const QString fullCardKid = QStringLiteral("c1");

// A temporary rule for the child in force now.
ModeRule fullCardRule(const std::optional<QString>& id, const QString& name, ModeRuleType type)
{
    // Counts from the rig's fixed time, read as UTC, and not from the wall clock, so the rule
    // stays in force whenever and wherever the test runs.
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(CardRig::now, Qt::UTC);
    ModeRule::Fields f;
    f.id = id;
    f.name = name;
    f.ruleType = type;
    f.avatars = { fullCardKid };
    f.devices = { QStringLiteral("ALL") };
    // The daily calendar starts one day before the rig's now, which puts now after its start.
    f.calendars = { Calendar::instanceDaily(Timestamp::fromDateTime(now.addDays(-1)), std::nullopt) };
    return ModeRule(f);
}

// Passing std::nullopt gives the same block without an id, the rule whose deletion has to fail in
// the unblocking test.
ModeRule fullCardBlockRule(const std::optional<QString>& id = QStringLiteral("r-block"))
{
    return fullCardRule(id, TemporaryRuleNames::userBlocked, ModeRuleType::RESTRICTED);
}

ModeRule fullCardPassRule()
{
    return fullCardRule(QStringLiteral("r-pass"), TemporaryRuleNames::accessPass, ModeRuleType::ALLOWED);
}

} // namespace

class TestFullStyledCard : public QObject {
    Q_OBJECT

    std::unique_ptr<CardRig> rig_;
    // The tests compare its whole list of calls, so a second, unexpected opening fails them just
    // as a missing one does.
    std::unique_ptr<RecordingScreenOpeners> openers_;
    std::unique_ptr<WidgetTestWindow> window_;

    // The layout makes the window's page the parent of the card, so the returned pointer is valid
    // until window_ is reset or replaced. Streams may be filled before or after this call; after
    // it, settle again before looking at the widgets.
    FullStyledCard* showCard()
    {
        window_ = std::make_unique<WidgetTestWindow>(QSize(560, 760));
        auto* card = new FullStyledCard(rig_->parentCardServices(), rig_->services(), fullCardKid);
        auto* column = new QVBoxLayout(window_->page());
        column->addWidget(card);
        // The stretch takes up the spare height below the card, so the card isn't pulled to the
        // window's full size.
        column->addStretch();
        WidgetTestWindow::settle();
        return card;
    }
    // Gives null when no widget has the name, which is how the tests state that something is
    // absent.
    template <class T = QWidget> T* shown(const QString& name) const { return window_->find<T>(name); }
    // Searches from the top-level window and not from the page, at any depth, and keeps the texts
    // of the toasts of one type.
    QStringList toasts(ToastType type) const
    {
        QStringList texts;
        for (DismissibleToast* toast : window_->window()->findChildren<DismissibleToast*>()) {
            if (toast->type() == type)
                texts << toast->text();
        }
        return texts;
    }
    // Opens the settings menu by its icon; the ids of its entries.
    QStringList openMenu(FullStyledCard* card) const
    {
        WidgetTestWindow::click(card->settingsMenu()->anchor());
        QStringList ids;
        // An entry without an id becomes an empty string, so it still takes a place in the list
        // and shows up in a comparison.
        for (PopupMenuEntry* entry : card->settingsMenu()->entries())
            ids << entry->id().value_or(QString());
        return ids;
    }
    // Needs openMenu first. Clicks the first entry whose id is the key behind its table prefix:
    // "pagetitle_user_setting" matches "app_constants::pagetitle_user_setting".
    void chooseEntry(FullStyledCard* card, const QString& key) const
    {
        for (PopupMenuEntry* entry : card->settingsMenu()->entries()) {
            if (entry->id() == QStringLiteral("app_constants::") + key) {
                WidgetTestWindow::click(entry);
                return;
            }
        }
        // QFAIL marks the test as failed but returns from this helper alone; the calling test goes
        // on to its next check.
        QFAIL(qPrintable(QStringLiteral("no entry ") + key));
    }
    QList<DocumentSnapshot> storedActions() const
    {
        return rig_->rig.store.readAll(
            QStringLiteral("accounts/") + CardRig::account + QStringLiteral("/actions"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Runs once, before all tests. If the payload doesn't parse, the default table is left as
        // it was.
        if (std::optional<LocalisationTable> english
            = LocalisationPayload::parse(LocalisationPayload::bundledEnglishPayload(), LangEnum::EN))
            LanguageState::replaceDefaultLocalisations(*english);
    }
    // Qt Test calls this before every data row too, so no row sees the streams or calls of the one
    // before.
    void init()
    {
        rig_ = std::make_unique<CardRig>();
        openers_ = std::make_unique<RecordingScreenOpeners>();
    }
    void cleanup()
    {
        // The window goes first because its card was built on the rig's services, so the rig must
        // outlive it.
        window_.reset();
        openers_.reset();
        rig_.reset();
    }

    void nothingUntilTheChildThenBalancesAndCounters()
    {
        FullStyledCard* card = showCard();
        QVERIFY(!shown(QStringLiteral("tid_avatar_name_Mia")));
        QVERIFY(!card->childCard()->isVisible());
        HubStreams& s = rig_->streams();
        // The child arrives after the card is on screen, so this also checks that the card follows
        // the stream and doesn't read it just once.
        s.listOfAvatars.add(QList<Avatar> { CardRig::child(fullCardKid, QStringLiteral("Mia")) });
        WidgetTestWindow::settle();
        QVERIFY(shown(QStringLiteral("tid_avatar_name_Mia")));
        // No agenda entry: the three counters at 0.
        for (const char* key :
            { "activities_todo_label", "activities_for_approval_label", "activities_completed_label" }) {
            // The name holds the label's text and then the counter: "tid_", the localised label,
            // "_0".
            const QString id = QStringLiteral("tid_")
                + LocKey(QStringLiteral("activity_mobile_widget"), QString::fromLatin1(key)).text()
                + QStringLiteral("_0");
            QVERIFY2(shown(id), qPrintable(id));
        }
        s.avatarsBalances.add(
            QHash<QString, ActivityReward> { { fullCardKid, ActivityReward(0, 12, 7.5, 1500) } });
        WidgetTestWindow::settle();
        const QString tokens = FriendlyTokenGems::toFriendlyPoints(1500);
        // Makes sure 1500 really takes the shortened form with a K, so the lookup below covers
        // that form and not a plain number.
        QVERIFY(tokens.contains(QLatin1Char('K')));
        QVERIFY(shown(QStringLiteral("tid_balance_tokens_") + tokens));
        QVERIFY(shown(QStringLiteral("tid_balance_gems_") + FriendlyTokenGems::toFriendlyPoints(12)));
        QVERIFY(card->childCard()->isVisible());
    }

    void theLocationButtonFollowsTheFeature_data()
    {
        QTest::addColumn<bool>("tracking");
        QTest::newRow("the family follows locations") << true;
        QTest::newRow("it does not") << false;
    }
    void theLocationButtonFollowsTheFeature()
    {
        QFETCH(bool, tracking);
        // The card reads the selected account when it draws.
        Account::Fields account;
        if (tracking)
            account.featuresEnabled = { value(AccountFeatures::LOCATION_TRACKING) };
        rig_->streams().selectedAccount.add(Account(CardRig::account, account));
        rig_->streams().listOfAvatars.add(
            QList<Avatar> { CardRig::child(fullCardKid, QStringLiteral("Mia")) });
        showCard();
        // One comparison serves both rows: the button must exist when tracking is on and be
        // missing when it is off.
        QCOMPARE(shown(QStringLiteral("tid_location_history_Mia")) != nullptr, tracking);
        if (!tracking)
            return;
        WidgetTestWindow::click(shown(QStringLiteral("tid_location_history_Mia")));
        QCOMPARE(openers_->calls, QStringList { "AvatarHistoryMapView c1 false" });
    }

    void theMenuOpensWhatItOffers_data()
    {
        // An empty "entries" column means the row doesn't check the menu's content, just what the
        // chosen entry opens. In "call", the last word of a dialog is the id of the rule to edit,
        // or "-" when there is none.
        QTest::addColumn<QList<ModeRule>>("rules");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("call");
        QTest::newRow("nothing in force: block")
            << QList<ModeRule> {}
            << QStringList { "pagetitle_block_user", "pagetitle_access_pass_new", "pagetitle_user_setting" }
            << "pagetitle_block_user"
            << "BlockUserDialog c1 -";
        QTest::newRow("nothing in force: a pass")
            << QList<ModeRule> {} << QStringList {} << "pagetitle_access_pass_new"
            << "AccessPassUserDialog c1 -";
        QTest::newRow("a pass: edit it")
            << QList<ModeRule> { fullCardPassRule() }
            << QStringList { "pagetitle_block_user", "pagetitle_revoke_access_pass_user_new",
                   "pagetitle_edit_access_pass_new", "pagetitle_user_setting" }
            << "pagetitle_edit_access_pass_new"
            << "AccessPassUserDialog c1 r-pass";
        // The pass comes first in the list and the block still decides the menu, so the order of
        // the rules must not matter.
        QTest::newRow("a block and a pass: edit the block")
            << QList<ModeRule> { fullCardPassRule(), fullCardBlockRule() }
            << QStringList { "pagetitle_unblock_user", "pagetitle_edit_users_block",
                   "pagetitle_user_setting" }
            << "pagetitle_edit_users_block"
            << "BlockUserDialog c1 r-block";
        QTest::newRow("settings") << QList<ModeRule> {} << QStringList {} << "pagetitle_user_setting"
                                  << "MobileAvatarSettingsView 0 c1";
    }
    void theMenuOpensWhatItOffers()
    {
        QFETCH(QList<ModeRule>, rules);
        QFETCH(QStringList, entries);
        QFETCH(QString, chosen);
        QFETCH(QString, call);
        rig_->streams().listOfAvatars.add(
            QList<Avatar> { CardRig::child(fullCardKid, QStringLiteral("Mia")) });
        rig_->streams().listOfModeRules.add(rules);
        FullStyledCard* card = showCard();
        QVERIFY(shown(QStringLiteral("tid_avatar_setting_icon_Mia")));
        const QStringList ids = openMenu(card);
        if (!entries.isEmpty()) {
            QStringList expected;
            for (const QString& key : entries)
                expected << QStringLiteral("app_constants::") + key;
            QCOMPARE(ids, expected);
        }
        // If the entry is missing, the list of calls stays empty and the comparison below fails as
        // well.
        chooseEntry(card, chosen);
        QCOMPARE(openers_->calls, QStringList { call });
    }

    void unblockingTellsTheOutcomeOnceKnown_data()
    {
        QTest::addColumn<bool>("deletable");
        QTest::newRow("the rule is removed") << true;
        QTest::newRow("the rule cannot be removed") << false;
    }
    void unblockingTellsTheOutcomeOnceKnown()
    {
        QFETCH(bool, deletable);
        // Replaces the rig made by init. This has to happen before showCard, since the card holds
        // on to the services of the rig it is given.
        rig_ = std::make_unique<CardRig>(true);
        const QString base = QStringLiteral("accounts/") + CardRig::account;
        rig_->rig.put(base, DocumentMap { { QStringLiteral("name"), QStringLiteral("Family") } });
        // The last part of the path equals the rule's id, so a delete by id finds this document.
        if (deletable)
            rig_->rig.put(base + QStringLiteral("/mode_rule/r-block"), fullCardBlockRule().forRequest());
        FullStyledCard* card = showCard();
        rig_->rig.pump(5);
        rig_->streams().listOfAvatars.add(
            QList<Avatar> { CardRig::child(fullCardKid, QStringLiteral("Mia")) });
        // A rule without an id cannot be deleted: the delete fails.
        rig_->streams().listOfModeRules.add(
            QList<ModeRule> { deletable ? fullCardBlockRule() : fullCardBlockRule(std::nullopt) });
        WidgetTestWindow::settle();
        openMenu(card);
        chooseEntry(card, QStringLiteral("pagetitle_unblock_user"));
        // Waits for either kind of toast, so a wrong outcome ends the wait at once and is reported
        // by the checks below, not as a timeout.
        QVERIFY(rig_->rig.settle(
            [&] { return !toasts(ToastType::SUCCESS).isEmpty() || !toasts(ToastType::ERROR).isEmpty(); }));
        WidgetTestWindow::settle();
        if (deletable) {
            // The expected text is the localised message with the child's name put in, compared as
            // the full list, so a repeated toast fails.
            QCOMPARE(toasts(ToastType::SUCCESS),
                QStringList { StringExtensions::inject(
                    LocKey(QStringLiteral("block_user_dialog"), QStringLiteral("successfully_unblocked_msg"))
                        .text(),
                    QStringLiteral("Mia")) });
            QVERIFY(toasts(ToastType::ERROR).isEmpty());
            // Success leaves two traces in the store: one action record, and no rule document any
            // more.
            QCOMPARE(storedActions().size(), 1);
            QVERIFY(!rig_->rig.store.read(base + QStringLiteral("/mode_rule"), QStringLiteral("r-block")));
        } else {
            QVERIFY(toasts(ToastType::SUCCESS).isEmpty());
            QCOMPARE(toasts(ToastType::ERROR).size(), 1);
            QVERIFY(storedActions().isEmpty());
        }
        // Unblocking acts directly from the menu, so no dialog or other screen may have been
        // opened.
        QVERIFY(openers_->calls.isEmpty());
    }
};

QTEST_MAIN(TestFullStyledCard)
#include "test_full_styled_card.moc"
