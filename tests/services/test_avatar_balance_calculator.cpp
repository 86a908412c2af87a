/*
 * Checks how AvatarBalanceCalculator combines stored balances, unpaid sessions and pending
 * transactions into one ActivityReward per avatar id. Small helpers build the model objects from
 * plain numbers, which Entry and Rates carry through the data table. The table holds the
 * arithmetic cases for a single avatar, c1; the other tests cover unusable rates, entries that
 * belong to nobody, repeated or placeholder avatars and an empty list.
 */
#include "model/account.h"
#include "model/avatar.h"
#include "model/ledger_transaction.h"
#include "model/session.h"
#include "services/avatar_balance_calculator.h"
#include "support/model/captured_log.h"

#include <QtTest>

#include <optional>

using namespace zentavo;

namespace {

// Amounts run tokens, gems, money, as in the lists of the data table, whereas ActivityReward takes
// a leading balance, then gems, money, tokens. The avatar is optional so that a test can tell a
// missing id from an empty one.
struct Entry {
    QString action;
    double tokens = 0;
    double gems = 0;
    double money = 0;
    std::optional<QString> avatarId = QStringLiteral("c1");
};

// The defaults equal the rates the calculator uses without an account: 10 tokens make a gem and 3
// gems make one unit of money.
struct Rates {
    qint64 tokensIntoOneGem = 10;
    qint64 gemsIntoOneMoney = 3;
};

Avatar child(const QString& id, double tokens, double gems, double money)
{
    Avatar::Fields fields;
    // The 7 is a separate balance that the sessions and transactions here leave alone; the tests
    // expect it back unchanged from bancBalance().
    fields.pointsObj = ActivityReward(7, gems, money, tokens);
    return Avatar(id, fields);
}

Session session(const QString& avatarId, double timeInTokens)
{
    Session::Fields fields;
    fields.avatarId = avatarId;
    fields.timeInTokens = timeInTokens;
    // Several sessions of one avatar share an id, and "sessions summed" expects all three to
    // count, so sessions must not be collapsed by id. The same goes for transactions, which all
    // carry the id t.
    return Session(QStringLiteral("s-") + avatarId, fields);
}

LedgerTransaction transaction(const Entry& entry)
{
    LedgerTransaction::Fields fields;
    fields.action = entry.action;
    fields.avatarId = entry.avatarId;
    fields.given = ActivityReward(0, entry.gems, entry.money, entry.tokens);
    return LedgerTransaction(QStringLiteral("t"), fields);
}

Account account(const Rates& rates)
{
    Account::Fields fields;
    // RateOptions takes the rates in the reverse of the field order in Rates. Both are qint64, so
    // a swap would still compile.
    fields.rateOptions = RateOptions(rates.gemsIntoOneMoney, rates.tokensIntoOneGem);
    return Account(QStringLiteral("a1"), fields);
}

} // namespace

// The macros specialise a Qt template and therefore stand outside the unnamed namespace that holds
// the types.
Q_DECLARE_METATYPE(QList<Entry>)
Q_DECLARE_METATYPE(std::optional<Rates>)

class TestAvatarBalanceCalculator : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs this slot with oneChildBalance by the _data suffix and runs that test once per
    // row.
    void oneChildBalance_data();
    void oneChildBalance();
    void rateBelowOneFallsBackToTheDefaultWithAWarning();
    void entriesCountOnlyForTheAvatarTheyName();
    void everyListedAvatarGetsAnEntryButPlaceholders();
    void emptyAvatarListGivesEmptyMap();
};

void TestAvatarBalanceCalculator::oneChildBalance_data()
{
    QTest::addColumn<QList<double>>("stored"); // tokens, gems, money
    QTest::addColumn<QList<double>>("sessions");
    QTest::addColumn<QList<Entry>>("entries");
    QTest::addColumn<std::optional<Rates>>("rates");
    QTest::addColumn<QList<double>>("expected");

    const std::optional<Rates> none;
    QTest::newRow("unpaid session") << QList<double> { 50, 4, 2 } << QList<double> { 12.5 } << QList<Entry> {}
                                    << none << QList<double> { 37.5, 4, 2 };
    // 40 - 30 = 10 tokens stay, and the 30 given become 30 / 3 = 10 gems.
    QTest::newRow("tokens to gems at 3")
        << QList<double> { 40, 0, 0 } << QList<double> {} << QList<Entry> { { "tokens-to-gems", 30, 0, 0 } }
        << std::optional<Rates>(Rates { 3, 3 }) << QList<double> { 10, 10, 0 };
    // 5 / 10 = 0.5: a conversion keeps fractions.
    QTest::newRow("gems to money at 10")
        << QList<double> { 0, 5, 0 } << QList<double> {} << QList<Entry> { { "gems-to-money", 0, 5, 0 } }
        << std::optional<Rates>(Rates { 10, 10 }) << QList<double> { 0, 0, 0.5 };
    // Both conversions touch the gems: 6 - 6 + 30 / 10 = 3 are left, and the 6 given become 6 / 3
    // = 2 money.
    QTest::newRow("default rates without account")
        << QList<double> { 30, 6, 0 } << QList<double> {}
        << QList<Entry> { { "tokens-to-gems", 30, 0, 0 }, { "gems-to-money", 0, 6, 0 } } << none
        << QList<double> { 0, 3, 2 };
    // Here the token rate multiplies: 2 gems give 2 * 10 = 20 tokens.
    QTest::newRow("gems to tokens") << QList<double> { 0, 2, 0 } << QList<double> {}
                                    << QList<Entry> { { "gems-to-tokens", 0, 2, 0 } } << none
                                    << QList<double> { 20, 0, 0 };
    QTest::newRow("steps and unknown action change nothing")
        << QList<double> { 5, 5, 5 } << QList<double> {}
        << QList<Entry> { { "steps", 1, 1, 1 }, { "bogus-action", 1, 1, 1 } } << none
        << QList<double> { 5, 5, 5 };
    // The action matches in spite of its capital, and adds tokens and gems only: 1 + 2 = 3 and 1 +
    // 3 = 4, while the 9 money is not credited.
    QTest::newRow("action in other letter case")
        << QList<double> { 1, 1, 0 } << QList<double> {} << QList<Entry> { { "Reward", 2, 3, 9 } } << none
        << QList<double> { 3, 4, 0 };
    // These amounts carry their own sign: 10 - 5 = 5 tokens and 1 + 1.5 = 2.5 money.
    QTest::newRow("change balance") << QList<double> { 10, 1, 1 } << QList<double> {}
                                    << QList<Entry> { { "change-balance", -5, 0, 1.5 } } << none
                                    << QList<double> { 5, 1, 2.5 };
    // Here the amounts are positive and the action decides the sign. Tokens: 10 + 4 - 1 - 2 - 3 =
    // 8, with 2 taken by activity-reject and 3 by session-for-tokens. Gems: 10 + 2 - 5 - 1 = 6.
    // Money: 10 + 3 - 1 = 12.
    QTest::newRow("add and remove each kind")
        << QList<double> { 10, 10, 10 } << QList<double> {}
        << QList<Entry> { { "tokens-add", 4, 0, 0 }, { "tokens-remove", 1, 0, 0 }, { "gems-add", 0, 2, 0 },
               { "gems-remove", 0, 5, 0 }, { "money-add", 0, 0, 3 }, { "money-remove", 0, 0, 1 },
               { "activity-reject", 2, 1, 0 }, { "session-for-tokens", 3, 0, 0 } }
        << none << QList<double> { 8, 6, 12 };
    // 1 - 2.25 = -1.25: a balance is not held at zero.
    QTest::newRow("negative and not rounded") << QList<double> { 1, 0, 0 } << QList<double> { 2.25 }
                                              << QList<Entry> {} << none << QList<double> { -1.25, 0, 0 };
    QTest::newRow("sessions summed") << QList<double> { 10, 0, 0 } << QList<double> { 0.1, 0.2, 0.3 }
                                     << QList<Entry> {} << none
                                     << QList<double> { 10 - (0.1 + 0.2 + 0.3), 0, 0 };
}

void TestAvatarBalanceCalculator::oneChildBalance()
{
    QFETCH(QList<double>, stored);
    QFETCH(QList<double>, sessions);
    QFETCH(QList<Entry>, entries);
    QFETCH(std::optional<Rates>, rates);
    QFETCH(QList<double>, expected);

    QList<Session> unpaid;
    for (const double tokens : sessions)
        unpaid.append(session(QStringLiteral("c1"), tokens));
    QList<LedgerTransaction> pending;
    for (const Entry& entry : entries)
        pending.append(transaction(entry));
    // The calculator gets a pointer into this optional, so it has to outlive the call; without
    // rates the pointer is null.
    const std::optional<Account> family = rates ? std::optional<Account>(account(*rates)) : std::nullopt;

    const QHash<QString, ActivityReward> balances
        = AvatarBalanceCalculator::calculateAvatarsBalances(family ? &*family : nullptr,
            { child(QStringLiteral("c1"), stored[0], stored[1], stored[2]) }, unpaid, pending);

    QCOMPARE(balances.size(), 1);
    const ActivityReward balance = balances.value(QStringLiteral("c1"));
    // QCOMPARE allows doubles a relative difference, so an expected 0 is met only by exactly 0.
    QCOMPARE(balance.tokens(), expected[0]);
    QCOMPARE(balance.gems(), expected[1]);
    QCOMPARE(balance.poketMoney(), expected[2]);
    QCOMPARE(balance.bancBalance(), 7.0);
}

void TestAvatarBalanceCalculator::rateBelowOneFallsBackToTheDefaultWithAWarning()
{
    testing::CapturedLog log;
    // Dividing by a rate of 0 would give infinity. The results are those of the default rates, 30
    // / 10 = 3 gems and 6 / 3 = 2 money, and one warning covers both bad rates.
    const Account family = account(Rates { 0, 0 });
    const QHash<QString, ActivityReward> balances = AvatarBalanceCalculator::calculateAvatarsBalances(&family,
        { child(QStringLiteral("c1"), 30, 6, 0) }, {},
        { transaction({ "tokens-to-gems", 30, 0, 0 }), transaction({ "gems-to-money", 0, 6, 0 }) });

    const ActivityReward balance = balances.value(QStringLiteral("c1"));
    QCOMPARE(balance.tokens(), 0.0);
    QCOMPARE(balance.gems(), 3.0);
    QCOMPARE(balance.poketMoney(), 2.0);
    QVERIFY(qIsFinite(balance.gems()));
    QCOMPARE(log.count(QStringLiteral("default rates apply")), 1);
}

void TestAvatarBalanceCalculator::entriesCountOnlyForTheAvatarTheyName()
{
    // Three ways to belong to no listed avatar: no id, an unknown id and an empty id. Any of the
    // 100 tokens credited by mistake would show in the totals.
    Entry noAvatar { "tokens-add", 100, 0, 0, std::nullopt };
    Entry stranger { "tokens-add", 100, 0, 0, QStringLiteral("gone") };
    Entry emptyId { "tokens-add", 100, 0, 0, QString() };
    // An entry naming c1 with c2 also in its map counts for c1 only.
    LedgerTransaction shared = transaction({ "gems-add", 0, 1, 0 });
    shared = shared.copyWith({ .avatarMap = DocumentMap { { "c1", "" }, { "c2", "" } } });

    const QHash<QString, ActivityReward> balances = AvatarBalanceCalculator::calculateAvatarsBalances(nullptr,
        { child(QStringLiteral("c1"), 0, 0, 0), child(QStringLiteral("c2"), 0, 0, 0) },
        { session(QStringLiteral("c2"), 4), session(QStringLiteral("gone"), 9) },
        { transaction(noAvatar), transaction(stranger), transaction(emptyId), shared });

    // Size 2 shows that the session and the transaction for "gone" create no entry of their own.
    QCOMPARE(balances.size(), 2);
    QCOMPARE(balances.value(QStringLiteral("c1")), ActivityReward(7, 1, 0, 0));
    QCOMPARE(balances.value(QStringLiteral("c2")), ActivityReward(7, 0, 0, -4));
}

void TestAvatarBalanceCalculator::everyListedAvatarGetsAnEntryButPlaceholders()
{
    testing::CapturedLog log;
    const Avatar unreadable = Avatar::fromDocumentSnapshot(QStringLiteral("broken"), DocumentMap {});
    QVERIFY(unreadable.isPlaceholder());

    const QHash<QString, ActivityReward> balances = AvatarBalanceCalculator::calculateAvatarsBalances(nullptr,
        { child(QStringLiteral("c1"), 1, 2, 3), unreadable, child(QStringLiteral("c1"), 4, 5, 6) }, {},
        { transaction({ "tokens-add", 1, 0, 0 }) });

    // The later c1 replaces the earlier one; the placeholder gets nothing.
    QCOMPARE(balances.size(), 1);
    // From the later c1: 4 + 1 = 5 tokens, 5 gems and 6 money. The transaction counts once
    // although c1 is listed twice.
    QCOMPARE(balances.value(QStringLiteral("c1")), ActivityReward(7, 5, 6, 5));
    QVERIFY(!balances.contains(QStringLiteral("broken")));
}

void TestAvatarBalanceCalculator::emptyAvatarListGivesEmptyMap()
{
    // The list of avatars decides who is in the result; sessions and transactions alone add
    // nobody.
    QVERIFY(AvatarBalanceCalculator::calculateAvatarsBalances(
        nullptr, {}, { session(QStringLiteral("c1"), 1) }, { transaction({ "tokens-add", 1, 0, 0 }) })
                .isEmpty());
}

QTEST_GUILESS_MAIN(TestAvatarBalanceCalculator)
#include "test_avatar_balance_calculator.moc"
