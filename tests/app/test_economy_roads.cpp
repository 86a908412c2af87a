/*
 * Plays three family scenes through the running program and checks each amount in two places: the
 * label on the screen and the document in the store. Each scene starts its own rig, walks a road
 * to the parent's home or the child's dashboard, and then clicks, types and picks by control id or
 * visible text. The helpers read and write the selected account's collections directly, so they
 * give empty results or false until an account is selected. Changes arrive some time after a
 * click, so most checks poll first, and the order of the waits matters.
 */
#include "app/app_startup.h"
#include "app/globals_provider.h"
#include "app/service_registry.h"
#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "cloud/query_snapshot.h"
#include "foundation/loc_key.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "model/activity.h"
#include "model/balance_action_table.h"
#include "model/friendly_token_gems.h"
#include "model/ledger_transaction.h"
#include "support/app/program_rig.h"
#include "support/app/program_roads.h"
#include "support/foundation/finish_task.h"
#include "ui/economy/mobile_new_top_bar_balance.h"
#include "widgets/navigation/desktop_router.h"
#include "widgets/navigation/page_screen_openers.h"
#include "widgets/state/testable.h"

#include <QLabel>
#include <QTest>
#include <QWidget>

using namespace zentavo;

namespace {

// The family's ledger as stored.
QList<DocumentMap> ledger(ProgramRig& rig, const QString& childId)
{
    QList<DocumentMap> entries;
    const std::optional<Account>& account
        = rig.services().get<SelectedDependenciesService>().streams().selectedAccount.currentValue();
    // With no selected account the list is empty, just as for a failed query below. A polling
    // caller therefore sees size 0 and tries again instead of stopping on an error.
    if (!account)
        return entries;
    const Outcome<QuerySnapshot> all = finish(
        rig.store()
            ->collection(QStringLiteral("accounts/") + account->id() + QStringLiteral("/transactions"))
            .get());
    if (!all.ok())
        return entries;
    // The query reads the whole transactions collection and the child is matched here, so other
    // children's entries are dropped. Nothing sorts the result: take first() only once the size is
    // known to be 1.
    for (const DocumentSnapshot& entry : all.value().documents())
        if (entry.data().value(QStringLiteral("avatarId")).toText() == childId)
            entries.append(entry.data());
    return entries;
}

// The child's stored balance.
ActivityReward storedBalance(ProgramRig& rig, const QString& childId)
{
    const std::optional<Account>& account
        = rig.services().get<SelectedDependenciesService>().streams().selectedAccount.currentValue();
    if (!account)
        return {};
    // The balance lives under pointsObj in the child's avatar document. A missing document gives a
    // default reward, so a caller can't tell it from a child who has no stored balance.
    const std::optional<DocumentMap> avatar
        = rig.document(QStringLiteral("accounts/") + account->id() + QStringLiteral("/avatars/") + childId);
    return avatar ? ActivityReward::fromJson(avatar->value(QStringLiteral("pointsObj")).toMap())
                  : ActivityReward();
}

// An activity of the child's worth 5 tokens, by default one the child has just completed,
// waiting for a parent.
bool putActivity(ProgramRig& rig, const QString& childId, const QString& id, const QString& name,
    ActivityStatusEnum status = ActivityStatusEnum::approval_required)
{
    // The activity is written straight to the store, past the program's own screens. False means
    // that no account is selected or that the write failed.
    const std::optional<Account>& account
        = rig.services().get<SelectedDependenciesService>().streams().selectedAccount.currentValue();
    if (!account)
        return false;
    ActivityInstance::Fields instance;
    instance.name = name;
    Activity::Fields fields;
    fields.instance = ActivityInstance(instance);
    // The child is named in two forms: belongSmartIds takes the id with the avat_ prefix, while
    // the avatar maps use the bare id as key. For a child c1 that is avat_c1 and c1.
    fields.belongSmartIds = { QStringLiteral("avat_") + childId };
    fields.avatarMap = DocumentMap { { childId, ProgramRoads::childName } };
    fields.initialAvatarMap = fields.avatarMap;
    // Time comes from the rig's clock, and one reading serves all the stamps, so an activity
    // waiting for approval has equal creation, change and completion times.
    const Timestamp now = Timestamp::fromMillisecondsSinceEpoch(rig.clock().nowMs());
    fields.createdAt = now;
    fields.lastModifyAt = now;
    // Only an activity waiting for approval gets a completion time. With the status due it stays
    // unset, because the child still has to complete it.
    if (status == ActivityStatusEnum::approval_required)
        fields.completedAt = now;
    fields.status = status;
    // Tokens are the fourth argument. The tests' expected amounts of +5 and -5 rest on this value,
    // so change them together.
    fields.reward = ActivityReward(0, 0, 0, 5);
    return finish(
        rig.store()
            ->collection(QStringLiteral("accounts/") + account->id() + QStringLiteral("/activities"))
            .doc(id)
            .set(Activity(id, fields).forRequest()))
        .ok();
}

// The texts of the labels in a ledger row's rewards cell, tokens first.
QStringList rewardTexts(ProgramRig& rig, const QString& rowPrefix)
{
    QStringList texts;
    // Without the cell the list is empty. Callers read value(0), which is then an empty string and
    // not an out-of-range access, so their wait simply goes on.
    QWidget* cell = rig.find(rowPrefix + QStringLiteral("_rewards"));
    if (!cell)
        return texts;
    // The search goes through the whole subtree of the cell, and the name prefix leaves out labels
    // that carry no test id, such as decoration.
    for (QLabel* label : cell->findChildren<QLabel*>())
        if (label->objectName().startsWith(QStringLiteral("tid_")))
            texts.append(label->text());
    return texts;
}

// A session of the child's charged by the backend, as it leaves the entry.
bool putChargedSession(ProgramRig& rig, const QString& childId, const QString& sessionId, double tokens)
{
    // Only the transaction document is written here; this function leaves the stored balance of
    // the child alone.
    const std::optional<Account>& account
        = rig.services().get<SelectedDependenciesService>().streams().selectedAccount.currentValue();
    if (!account)
        return false;
    const Timestamp now = Timestamp::fromMillisecondsSinceEpoch(rig.clock().nowMs());
    LedgerTransaction::Fields f;
    f.accountId = account->id();
    f.action = QStringLiteral("session-for-tokens");
    f.avatarId = childId;
    f.avatarMap = DocumentMap { { childId, ProgramRoads::childName } };
    f.createdAt = now;
    // The charge is kept with both signs: given holds the positive amount and resultPoints below
    // the negative one. For 2 tokens that is 2 and -2, and the history is expected to show -2.
    f.given = ActivityReward(0, 0, 0, tokens);
    f.doneAt = now;
    f.linkedSessionId = sessionId;
    DocumentMap document = LedgerTransaction(QString(), f).forRequest();
    // These outcome fields are put in after forRequest has built the map, since none of them is
    // set through Fields above. Together with doneAt they make the entry a settled one.
    document.insert(QStringLiteral("success"), true);
    document.insert(QStringLiteral("result"), QStringLiteral("OK"));
    document.insert(QStringLiteral("resultPoints"), ActivityReward(0, 0, 0, -tokens).forRequest());
    document.insert(QStringLiteral("concreteTypes"), DocumentList { QStringLiteral("TOKENS") });
    // The document id comes from the session id, so "morning" becomes session_morning. Two charges
    // need different session ids to be stored as two entries.
    return finish(
        rig.store()
            ->collection(QStringLiteral("accounts/") + account->id() + QStringLiteral("/transactions"))
            .doc(QStringLiteral("session_") + sessionId)
            .set(document))
        .ok();
}

// Picks the child in a balance dialog's picker, by name as a test driver finds an item.
bool pick(ProgramRig& rig, const QString& picker, const QString& name)
{
    QWidget* field = rig.waitForControl(picker);
    // The cast goes sideways from the widget to the Testable interface its class may also inherit.
    // A control that never appeared and one that is not Testable both end as false, as does a name
    // the picker refuses.
    auto* testable = dynamic_cast<Testable*>(field);
    return testable && testable->setTestValue(name);
}

} // namespace

// The balance dialogs on the whole program, from the parent's home.
class TestEconomyRoads : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The top bar's balance menu deposits 5 tokens to the child; the backend settles the entry
    // into the stored balance, the child's header shows them and the transactions section lists
    // the entry as applied. An exchange from there then shows at
    // once (counted while pending) and stays after it is settled.
    void theParentDepositsAndExchangesFromTheTopBar()
    {
        ProgramRig rig;
        QVERIFY(rig.start());
        QVERIFY(ProgramRoads::newFamilyToParentHome(rig));
        const QString child = ProgramRoads::childAvatarId(rig);
        QVERIFY(!child.isEmpty());
        // This header is made apart from the ones in the window, so the test can read its numbers
        // directly. It is declared after the rig and is therefore destroyed first, while the
        // services still exist.
        std::unique_ptr<QWidget> header
            = rig.services().get<PageScreenOpeners>().makeView(QStringLiteral("MobileNewTopBarBalance"),
                QVariantMap { { QStringLiteral("avatarId"), child },
                    { QStringLiteral("style"), QStringLiteral("USER_DETAIL") } });
        auto* balance = qobject_cast<MobileNewTopBarBalance*>(header.get());
        QVERIFY(balance);
        // Later amounts are compared with this starting value, so the test needs no fixed opening
        // balance. A header without a balance counts as 0.
        const double before = balance->balance() ? balance->balance()->tokens() : 0;

        QVERIFY(rig.click(QStringLiteral("tid_balance_menu")));
        QVERIFY(rig.click(QStringLiteral("global::deposit")));
        QVERIFY(pick(rig, QStringLiteral("mobile_change_balance::assigned_to"), ProgramRoads::childName));
        QVERIFY(rig.type(QStringLiteral("tid_desire_tokens_balance"), QStringLiteral("5")));
        QVERIFY(rig.click(QStringLiteral("DEPOSIT_dialog_submit")));
        // The submit button going away is the sign that the dialog has closed; the balance checks
        // start only then.
        QVERIFY(rig.waitFor([&] { return !rig.find(QStringLiteral("DEPOSIT_dialog_submit")); }));
        QVERIFY(
            rig.waitFor([&] { return balance->balance() && balance->balance()->tokens() == before + 5; }));
        // An entry can be in the ledger before it is settled, so its presence is not enough:
        // doneAt must be filled too. The size is tested first, which keeps first() off an empty
        // list.
        QVERIFY(rig.waitFor([&] {
            const QList<DocumentMap> entries = ledger(rig, child);
            return entries.size() == 1 && !entries.first().value(QStringLiteral("doneAt")).isNull();
        }));
        QCOMPARE(ledger(rig, child).first().value(QStringLiteral("action")).toText(),
            QStringLiteral("change-balance"));
        // The header may count an entry that is still pending, so its new amount does not prove
        // that the backend has settled it. The stored balance is therefore waited for separately.
        QVERIFY(rig.waitFor([&] { return storedBalance(rig, child).tokens() == before + 5; }));
        QCOMPARE(balance->tokensText(), FriendlyTokenGems::toFriendlyPoints(before + 5));

        // The transactions section's history lists the deposit, applied.
        QVERIFY(rig.click(QStringLiteral("global::transactions")));
        QVERIFY(rig.waitForControl(QStringLiteral("TransactionsScreenMobileWeb")));
        // A row's id is made of the child's id and the entry's action, and its cells add a suffix
        // such as _status.
        const QString row = QStringLiteral("tid_transaction_") + child + QStringLiteral("_change-balance");
        // The expected word comes from the same kind of key the screens use, so the check does not
        // depend on the language.
        const QString applied = LocKey(QStringLiteral("global"), QStringLiteral("label_success")).text();
        // The label is looked up again on each try, so a row that is rebuilt while its status
        // changes is still found.
        QVERIFY(rig.waitFor([&] {
            auto* status = qobject_cast<QLabel*>(rig.find(row + QStringLiteral("_status")));
            return status && status->text() == applied;
        }));
        // The id holds the amount without a plus sign, while the text shows it: tid_tokens_5 reads
        // "+5".
        QCOMPARE(
            qobject_cast<QLabel*>(rig.find(QStringLiteral("tid_tokens_5")))->text(), QStringLiteral("+5"));

        // The 5 tokens exchanged into gems at the family's rate, from the section's own button (the
        // balance menu's item carries the same id).
        const Account family = rig.services()
                                   .get<SelectedDependenciesService>()
                                   .streams()
                                   .selectedAccount.currentValue()
                                   .value();
        // Dividing by the number of tokens in one gem gives the gems to expect. At 5 tokens to the
        // gem, 5 tokens make 1.
        const double gems = 5 / BalanceActionTable::Rates::of(family.rateOptions()).tokensIntoOneGem;
        // Read before the exchange is submitted; taken later, it could already include the new
        // gems.
        const double gemsBefore = storedBalance(rig, child).gems();
        QVERIFY(rig.click(QStringLiteral("global::exchange")));
        QVERIFY(
            pick(rig, QStringLiteral("mobile_child_style_exchange::assigned_to"), ProgramRoads::childName));
        QVERIFY(rig.type(QStringLiteral("tid_given_input"), QStringLiteral("5")));
        QVERIFY(rig.click(QStringLiteral("tid_dialog_submit")));
        QVERIFY(rig.waitFor([&] { return balance->balance() && balance->balance()->tokens() == before; }));
        // The gems are compared with no wait of their own, so this line counts on the header
        // changing tokens and gems together.
        QCOMPARE(balance->gemsText(), FriendlyTokenGems::toFriendlyPoints(gemsBefore + gems));
        QVERIFY(rig.waitFor([&] { return storedBalance(rig, child).tokens() == before; }));
        QCOMPARE(storedBalance(rig, child).gems(), gemsBefore + gems);
        // Checked again now that the store has the exchange. A header that still subtracted the
        // entry as pending would show 5 tokens too few.
        QCOMPARE(balance->tokensText(), FriendlyTokenGems::toFriendlyPoints(before));
    }

    // The parent approves the child's activity from the home's card and takes the approval
    // back on the completed tab, within a minute: the backend credits 5 tokens and takes them
    // back, and the transactions section lists the taking back as a loss, above the reward.
    void anApprovalTakenBackReadsAsALoss()
    {
        ProgramRig rig;
        QVERIFY(rig.start());
        QVERIFY(ProgramRoads::newFamilyToParentHome(rig));
        const QString child = ProgramRoads::childAvatarId(rig);
        QVERIFY(!child.isEmpty());
        const double before = storedBalance(rig, child).tokens();
        // The default status makes the activity wait for a parent, which is what the approve
        // button clicked next needs.
        QVERIFY(putActivity(rig, child, QStringLiteral("road-bed"), QStringLiteral("Make the bed")));

        QVERIFY(rig.click(QStringLiteral("global::approve")));
        QVERIFY(rig.click(QStringLiteral("tid_complete_with_selected_bonuses")));
        // The credit must be in the store before the rejection. Otherwise the balance would still
        // equal the starting value, and the wait after the reject click would pass at once without
        // proving anything.
        QVERIFY(rig.waitFor([&] { return storedBalance(rig, child).tokens() == before + 5; }));
        QVERIFY(rig.click(QStringLiteral("global::activities")));
        // The tab is found by its visible text, taken from the localization key, where the other
        // clicks use ids.
        QVERIFY(rig.click(LocKey(QStringLiteral("page_activity"), QStringLiteral("completed")).text()));
        QVERIFY(rig.click(QStringLiteral("global::reject")));
        QVERIFY(rig.waitFor([&] { return storedBalance(rig, child).tokens() == before; }));

        QVERIFY(rig.click(QStringLiteral("global::transactions")));
        QVERIFY(rig.waitForControl(QStringLiteral("TransactionsScreenMobileWeb")));
        const QString prefix = QStringLiteral("tid_transaction_") + child + QLatin1Char('_');
        // The stored balance and the list on the screen are updated separately, so the row gets
        // its own wait.
        QVERIFY(rig.waitFor([&] {
            return rewardTexts(rig, prefix + QStringLiteral("activity-reject")).value(0)
                == QStringLiteral("-5");
        }));
        QCOMPARE(rewardTexts(rig, prefix + QStringLiteral("reward")).value(0), QStringLiteral("+5"));
        // Newest first: the taking back's row lies above the reward's.
        QWidget* takenBack = rig.find(prefix + QStringLiteral("activity-reject_rewards"));
        QWidget* reward = rig.find(prefix + QStringLiteral("reward_rewards"));
        QVERIFY(takenBack && reward);
        // The cells sit in different rows, so their positions are compared in global coordinates.
        // There y grows downwards, and the smaller value is the higher row.
        QVERIFY(takenBack->mapToGlobal(QPoint()).y() < reward->mapToGlobal(QPoint()).y());
    }

    // The child completes an activity (it waits for a parent) after two sessions the backend
    // charged: "My history" opens under that title, lists the activity, and its second tab the
    // two charges.
    void theChildsHistoryShowsHerWorkAndWhatSessionsCost()
    {
        ProgramRig rig;
        QVERIFY(rig.start());
        QVERIFY(ProgramRoads::newFamilyToChildDashboard(rig));
        const QString child = ProgramRoads::childAvatarId(rig);
        QVERIFY(!child.isEmpty());
        // The charges of 2 and 3 tokens differ so that each has its own label id in the history.
        QVERIFY(putChargedSession(rig, child, QStringLiteral("morning"), 2));
        QVERIFY(putChargedSession(rig, child, QStringLiteral("afternoon"), 3));
        QVERIFY(putActivity(
            rig, child, QStringLiteral("road-cat"), QStringLiteral("Feed the cat"), ActivityStatusEnum::due));
        // The helper returns the name of the activity it completed. Comparing it shows that the
        // child finished the one stored above and not some other.
        const QString done = ProgramRoads::completeFirstActivity(rig);
        QCOMPARE(done, QStringLiteral("Feed the cat"));

        const QString history
            = LocKey(QStringLiteral("activity_mobile_widget"), QStringLiteral("my_activities_history"))
                  .text();
        QVERIFY(rig.click(QStringLiteral("activity_mobile_widget::my_activities_history")));
        // The title is compared with the text of the key whose button was clicked, so the screen
        // must have opened under the same words.
        QVERIFY(rig.waitFor([&] {
            auto* title = qobject_cast<QLabel*>(rig.find(QStringLiteral("child_style_activities_title")));
            return title && title->text() == history;
        }));
        QVERIFY(rig.waitForControl(QStringLiteral("tid_activity_name_") + done));
        // This makes sense only after the wait above: once the activity is listed, the message for
        // an empty list must be gone.
        QVERIFY(!rig.find(QStringLiteral("no_records_message")));

        QVERIFY(rig.click(
            LocKey(QStringLiteral("mobile_child_style_transactions"), QStringLiteral("page_title")).text()));
        QVERIFY(rig.waitForControl(QStringLiteral("tid_tokens_-2")));
        QVERIFY(rig.find(QStringLiteral("tid_tokens_-3")));
        // The child's history adds the unit to the amount, "-3 Tokens", while the parent's section
        // shows the bare "+5" or "-5".
        QCOMPARE(qobject_cast<QLabel*>(rig.find(QStringLiteral("tid_tokens_-3")))->text(),
            QStringLiteral("-3 Tokens"));
    }
};

QTEST_MAIN(TestEconomyRoads)
#include "test_economy_roads.moc"
