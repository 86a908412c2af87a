/*
 * Checks the card's model without any widget: feeds the rig's streams and reads back the avatar,
 * balances, counters, location flag and menu entries. The last test awaits unblocking and
 * revoking, then reads the rule and action documents from the rig's store. The checks follow each
 * stream value directly, so the model must have taken it in by the time add returns.
 */
#include "model/account.h"
#include "model/account_features.h"
#include "model/calendar.h"
#include "model/friendly_token_gems.h"
#include "services/temporary_rule_names.h"
#include "support/cloud/store_fixture.h"
#include "support/widgets/card_rig.h"
#include "widgets/cards/parent_home_card_model.h"

#include <QtTest>

using namespace zentavo;
using Entry = ParentHomeCardModel::MenuEntry;

// Lets Qt Test carry this list type in a data column. The macro has to stand outside any namespace
// and before the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(QList<ParentHomeCardModel::MenuEntry>)

namespace {

const QString homeKid = QStringLiteral("c1");

// A temporary rule for the child, in force now unless `inForce` is false (a one-off calendar
// of a day long past).
ModeRule temporaryRule(const QString& id, const QString& name, ModeRuleType type, bool inForce = true)
{
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(CardRig::now, Qt::UTC);
    ModeRule::Fields f;
    f.id = id;
    f.name = name;
    f.ruleType = type;
    f.avatars = { homeKid };
    f.devices = { QStringLiteral("ALL") };
    // Both calendars count from the rig's time: in force means daily since yesterday, not in force
    // means a single day 30 days back.
    f.calendars = { inForce ? Calendar::instanceDaily(Timestamp::fromDateTime(now.addDays(-1)), std::nullopt)
                            : Calendar::instanceOneOff(Timestamp::fromDateTime(now.addDays(-30))) };
    return ModeRule(f);
}

ModeRule blockRuleFor(bool inForce = true)
{
    return temporaryRule(
        QStringLiteral("r-block"), TemporaryRuleNames::userBlocked, ModeRuleType::RESTRICTED, inForce);
}

ModeRule passRuleFor()
{
    return temporaryRule(QStringLiteral("r-pass"), TemporaryRuleNames::accessPass, ModeRuleType::ALLOWED);
}

} // namespace

class TestParentHomeCardModel : public QObject {
    Q_OBJECT

    std::unique_ptr<CardRig> rig_;

    QList<DocumentSnapshot> storedActions() const
    {
        return rig_->rig.store.readAll(
            QStringLiteral("accounts/") + CardRig::account + QStringLiteral("/actions"));
    }

private Q_SLOTS:
    void init() { rig_ = std::make_unique<CardRig>(); }
    void cleanup() { rig_.reset(); }

    void nothingUntilTheChildThenCountersAndBalances()
    {
        // The model is a local, so it is gone before cleanup resets the rig whose services it
        // uses.
        ParentHomeCardModel model(rig_->parentCardServices(), homeKid);
        QVERIFY(!model.avatar());
        HubStreams& s = rig_->streams();
        s.listOfAvatars.add(QList<Avatar> { CardRig::child(homeKid, QStringLiteral("Mia")) });
        QVERIFY(model.avatar());
        // No balance, no agenda entry: empty texts and zero counters.
        QCOMPARE(model.balances().tokens, QString());
        QCOMPARE(model.counters().toDo, 0);
        QCOMPARE(model.counters().forApproval, 0);
        QCOMPARE(model.counters().completed, 0);
        s.avatarsBalances.add(
            QHash<QString, ActivityReward> { { homeKid, ActivityReward(0, 12, 7.5, 1500) } });
        QCOMPARE(model.balances().tokens, FriendlyTokenGems::toFriendlyPoints(1500));
        QVERIFY2(model.balances().tokens.contains(QLatin1Char('K')), qPrintable(model.balances().tokens));
        QCOMPARE(model.balances().gems, FriendlyTokenGems::toFriendlyPoints(12));
        Account::Fields account;
        account.currency = CurrencyEnum::EUR;
        s.selectedAccount.add(Account(CardRig::account, account));
        // The amount comes from the balances but the currency from the selected account, so money
        // is checked once both have arrived.
        QCOMPARE(model.balances().money, FriendlyTokenGems::toFriendlyMoneyPoints(7.5, CurrencyEnum::EUR));
        ActivitiesAgenda::Fields agenda;
        // The agenda names the child with an "avat_" prefix, while the balances above are keyed by
        // the bare id; the model has to match both to the same child.
        agenda.avatarId = QStringLiteral("avat_") + homeKid;
        agenda.outstanding = 2;
        agenda.rejected = 1;
        agenda.forApproval = 4;
        agenda.completed = 5;
        // Another child's agenda, placed first in the list. A model that took the first entry
        // would count 9 + 1 = 10 to do instead of 3.
        ActivitiesAgenda::Fields other = agenda;
        other.avatarId = QStringLiteral("avat_c2");
        other.outstanding = 9;
        s.todaysAvatarsAgenda.add(
            QList<ActivitiesAgenda> { ActivitiesAgenda(other), ActivitiesAgenda(agenda) });
        // To do adds the rejected activities to the outstanding ones: 2 + 1 = 3.
        QCOMPARE(model.counters().toDo, 3);
        QCOMPARE(model.counters().forApproval, 4);
        QCOMPARE(model.counters().completed, 5);
    }

    // Goes through three states on one model: no account yet, an account without the feature, and
    // the same account with it. The last step shows that a later account value replaces the
    // earlier one.
    void theLocationButtonFollowsTheFeature()
    {
        ParentHomeCardModel model(rig_->parentCardServices(), homeKid);
        QVERIFY(!model.showsLocation());
        Account::Fields account;
        rig_->streams().selectedAccount.add(Account(CardRig::account, account));
        QVERIFY(!model.showsLocation());
        account.featuresEnabled = { value(AccountFeatures::LOCATION_TRACKING) };
        rig_->streams().selectedAccount.add(Account(CardRig::account, account));
        QVERIFY(model.showsLocation());
    }

    void theMenuFollowsTheRulesInForce_data()
    {
        QTest::addColumn<QList<ModeRule>>("rules");
        QTest::addColumn<QList<Entry>>("entries");
        QTest::newRow("no rule") << QList<ModeRule> {}
                                 << QList<Entry> { Entry::blockUser, Entry::accessPass, Entry::settings };
        QTest::newRow("an access pass") << QList<ModeRule> { passRuleFor() }
                                        << QList<Entry> { Entry::blockUser, Entry::revokeAccessPass,
                                               Entry::editAccessPass, Entry::settings };
        QTest::newRow("a block") << QList<ModeRule> { blockRuleFor() }
                                 << QList<Entry> { Entry::unblockUser, Entry::editBlock, Entry::settings };
        // The rule is in the list but its day has passed, so the menu must equal that of the "no
        // rule" row.
        QTest::newRow("a block not in force now")
            << QList<ModeRule> { blockRuleFor(false) }
            << QList<Entry> { Entry::blockUser, Entry::accessPass, Entry::settings };
        QTest::newRow("a block and a pass: the block hides the pass") << QList<ModeRule> { passRuleFor(),
            blockRuleFor() } << QList<Entry> { Entry::unblockUser, Entry::editBlock, Entry::settings };
    }
    void theMenuFollowsTheRulesInForce()
    {
        QFETCH(QList<ModeRule>, rules);
        QFETCH(QList<Entry>, entries);
        ParentHomeCardModel model(rig_->parentCardServices(), homeKid);
        rig_->streams().listOfModeRules.add(rules);
        // Compares order as well as content, since the entries are shown in this order. No child
        // has been added: the menu depends on the rules and the child's id alone.
        QCOMPARE(model.menuEntries(), entries);
        QCOMPARE(ParentHomeCardModel::textKey(Entry::revokeAccessPass),
            QStringLiteral("pagetitle_revoke_access_pass_user_new"));
    }

    void unblockingRecordsOnlyOnceTheRuleIsGone()
    {
        // Has to come before the model is built, because the model takes its services from the rig
        // in place at that moment.
        rig_ = std::make_unique<CardRig>(true);
        const QString base = QStringLiteral("accounts/") + CardRig::account;
        rig_->rig.put(base, DocumentMap { { QStringLiteral("name"), QStringLiteral("Family") } });
        rig_->rig.put(base + QStringLiteral("/mode_rule/r-block"), blockRuleFor().forRequest());
        ParentHomeCardModel model(rig_->parentCardServices(), homeKid);
        rig_->streams().listOfAvatars.add(QList<Avatar> { CardRig::child(homeKid, QStringLiteral("Mia")) });

        // A rule that cannot be deleted (it has no id): an error and no record.
        ModeRule::Fields broken = blockRuleFor().fields();
        // Clears just the id in a copy of the fields, so the missing id is the one difference from
        // the rule that is deleted below.
        broken.id = std::nullopt;
        QVERIFY(!StoreFixture::await(model.unblockUser(ModeRule(broken))).ok());
        // The failing case runs first, while the store holds no action, so an empty list proves
        // that the failure recorded nothing.
        QVERIFY(storedActions().isEmpty());

        QVERIFY(StoreFixture::await(model.unblockUser(blockRuleFor())).ok());
        QVERIFY(!rig_->rig.store.read(base + QStringLiteral("/mode_rule"), QStringLiteral("r-block")));
        const QList<DocumentSnapshot> actions = storedActions();
        QCOMPARE(actions.size(), 1);
        const DocumentMap record = actions.first().data();
        QCOMPARE(record.value(QStringLiteral("action")).toText(), QStringLiteral("Mode Rule"));
        // The sentence carries the child's name, which is why the avatar was added to the stream
        // above.
        QCOMPARE(record.value(QStringLiteral("reason")).toText(),
            QStringLiteral("All modes for Mia have been unblocked"));
        // The record points to the child's user id, "u-c1", and not to the avatar id "c1".
        QCOMPARE(record.value(QStringLiteral("targetUserId")).toText(), QStringLiteral("u-c1"));

        // This test puts no r-pass document in the store, and the revocation is still expected to
        // succeed and to be recorded.
        QVERIFY(StoreFixture::await(model.revokeAccessPass(passRuleFor())).ok());
        QCOMPARE(storedActions().size(), 2);
        QStringList reasons;
        // Collects the reasons of both records and searches them, so the test doesn't depend on
        // the order in which the store returns them.
        for (const DocumentSnapshot& action : storedActions())
            reasons.append(action.data().value(QStringLiteral("reason")).toText());
        QVERIFY2(reasons.contains(QStringLiteral("Access pass for Mia has been revoked")),
            qPrintable(reasons.join(QStringLiteral(" | "))));
    }
};

// Supplies main for this one test class. The .moc include below is needed because a class with
// Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestParentHomeCardModel)
#include "test_parent_home_card_model.moc"
