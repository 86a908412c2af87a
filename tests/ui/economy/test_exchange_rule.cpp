/*
 * Checks, without opening a dialog, how an exchange amount is accepted or refused, read from text,
 * capped by a balance and turned into a reward. A data-driven slot gets its rows from the slot of
 * the same name ending in _data, and fetches each value by column name. The refusal texts are
 * short fixed strings that live as long as the test object, so a row can tell which check
 * answered. Balances are built as ActivityReward values, in which the second number is gems, the
 * third money and the fourth tokens.
 */
#include "foundation/loc_key.h"
#include "model/avatar.h"
#include "support/foundation/scoped_localisations.h"
#include "ui/economy/exchange_rule.h"

#include <QTest>

using namespace zentavo;

namespace {

// Id and name are fixed because the rule is tested on the two borrowing limits alone; 0 means that
// nothing may be borrowed in that currency.
Avatar child(qint64 debitTokens, qint64 debitMoney)
{
    Avatar::Fields fields;
    fields.name = QStringLiteral("Sam");
    fields.debitTokens = debitTokens;
    fields.debitMoney = debitMoney;
    return Avatar(QStringLiteral("c1"), fields);
}

} // namespace

// The exchange rule both exchange dialogs apply.
class TestExchangeRule : public QObject {
    Q_OBJECT

    testing::ScopedLocalisations texts_ { {
        { "mobile_child_style_exchange", "not_enough_tokens", "tokens" },
        { "mobile_child_style_exchange", "not_enough_tokens_borowing_limit", "tokens below {}" },
        { "mobile_child_style_exchange", "not_enough_gems", "gems" },
        { "mobile_child_style_exchange", "not_enough_money", "money" },
        { "mobile_child_style_exchange", "not_enough_money_borowing_limit", "money below {}" },
    } };

private Q_SLOTS:
    // The five checks in order, strict: the balance itself (with the limit) passes.
    void checksInOrder_data()
    {
        // The order and types here must match the values streamed into each row below. That is why
        // amounts are written as 30.0 and limits as 0LL; an int literal would not fit a double or
        // qint64 column.
        QTest::addColumn<int>("action");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("tokens");
        QTest::addColumn<double>("gems");
        QTest::addColumn<double>("money");
        QTest::addColumn<qint64>("debitTokens");
        QTest::addColumn<qint64>("debitMoney");
        QTest::addColumn<QString>("refusal");
        const int tokens = static_cast<int>(TransactionAction::TOKENS_TO_GEMS);
        const int gems = static_cast<int>(TransactionAction::GEMS_TO_MONEY);
        const int spend = static_cast<int>(TransactionAction::MONEY_REMOVE);
        // An empty refusal stands for an accepted amount.
        QTest::newRow("all the tokens") << tokens << 30.0 << 30.0 << 0.0 << 0.0 << 0LL << 0LL << QString();
        QTest::newRow("half a token more") << tokens << 30.5 << 30.0 << 0.0 << 0.0 << 0LL << 0LL << "tokens";
        // 10 tokens plus a limit of 50 allow exactly 60.
        QTest::newRow("up to the token limit")
            << tokens << 60.0 << 10.0 << 0.0 << 0.0 << 50LL << 0LL << QString();
        // 60.5 is over 10 + 50. With a limit set, the text names the lowest balance allowed, which
        // is the limit negated.
        QTest::newRow("beyond the token limit")
            << tokens << 60.5 << 10.0 << 0.0 << 0.0 << 50LL << 0LL << "tokens below -50";
        // A money limit of 40 is set, yet 6 gems out of 5 are still refused.
        QTest::newRow("gems are never borrowed") << gems << 6.0 << 0.0 << 5.0 << 0.0 << 0LL << 40LL << "gems";
        QTest::newRow("all the gems") << gems << 5.0 << 0.0 << 5.0 << 0.0 << 0LL << 0LL << QString();
        // With a limit of 0 the plain text is expected, not the one that names a limit.
        QTest::newRow("money without a limit")
            << spend << 12.51 << 0.0 << 0.0 << 12.5 << 0LL << 0LL << "money";
        QTest::newRow("all the money") << spend << 12.5 << 0.0 << 0.0 << 12.5 << 0LL << 0LL << QString();
        QTest::newRow("money up to the limit")
            << spend << 22.0 << 0.0 << 0.0 << 2.0 << 0LL << 20LL << QString();
        // 22.5 is over 2 + 20, so the balance would end at -20.5, below the allowed -20.
        QTest::newRow("money beyond the limit")
            << spend << 22.5 << 0.0 << 0.0 << 2.0 << 0LL << 20LL << "money below -20";
        QTest::newRow("a token limit does not lend money")
            << spend << 3.0 << 0.0 << 0.0 << 2.0 << 50LL << 0LL << "money";
    }
    void checksInOrder()
    {
        QFETCH(int, action);
        QFETCH(double, amount);
        QFETCH(double, tokens);
        QFETCH(double, gems);
        QFETCH(double, money);
        QFETCH(qint64, debitTokens);
        QFETCH(qint64, debitMoney);
        QFETCH(QString, refusal);
        // No refusal comes back as nullopt, which value_or turns into the empty string used by the
        // accepting rows.
        const std::optional<QString> refused = ExchangeRule::refusal(static_cast<TransactionAction>(action),
            amount, ActivityReward(0, gems, money, tokens), child(debitTokens, debitMoney));
        QCOMPARE(refused.value_or(QString()), refusal);
    }

    // What a field takes as an amount: a finite number, never "NaN", "Infinity" or a decimal comma.
    void amountsReadAsFiniteNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number");
        QTest::addColumn<bool>("positive");
        // The two flags are separate because 0 and -1 are readable numbers but not amounts that
        // can be exchanged: parse returns them, positive does not.
        QTest::newRow("whole") << "10" << true << true;
        QTest::newRow("decimal, spaced") << " 3.3 " << true << true;
        QTest::newRow("zero") << "0" << true << false;
        QTest::newRow("negative") << "-1" << true << false;
        QTest::newRow("text") << "ten" << false << false;
        QTest::newRow("not a number") << "NaN" << false << false;
        QTest::newRow("endless") << "Infinity" << false << false;
        QTest::newRow("endless, short") << "inf" << false << false;
        // The whole text is refused, rather than being read as 1 up to the comma.
        QTest::newRow("decimal comma") << "1,5" << false << false;
        QTest::newRow("empty") << "" << false << false;
    }
    void amountsReadAsFiniteNumbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, number);
        QFETCH(bool, positive);
        QCOMPARE(ExchangeRule::parse(text).has_value(), number);
        QCOMPARE(ExchangeRule::positive(text).has_value(), positive);
    }

    // Maxima count no borrowing; a balance of 0 or below gives 0; a stored rate of 0 is not
    // divided by (the balance's own fallback rates).
    void maximaAtTheBalancesRates()
    {
        const ActivityReward balance(0, 7, 12.5, 10);
        const auto rates = BalanceActionTable::Rates::of(RateOptions(3, 3));
        QCOMPARE(ExchangeRule::maxGiven(TransactionAction::TOKENS_TO_GEMS, balance), 10.0);
        // 10 tokens at 3 to a gem give 3.33, shown as 3.3.
        QCOMPARE(
            ExchangeRule::figure(ExchangeRule::maxResult(TransactionAction::TOKENS_TO_GEMS, rates, balance)),
            QStringLiteral("3.3"));
        // 7 gems at 3 give 2.33, shown as 2.3.
        QCOMPARE(
            ExchangeRule::figure(ExchangeRule::maxResult(TransactionAction::GEMS_TO_MONEY, rates, balance)),
            QStringLiteral("2.3"));
        // Removing money buys nothing in another currency, so its result is 0 even with 12.5 at
        // hand.
        QCOMPARE(ExchangeRule::maxResult(TransactionAction::MONEY_REMOVE, rates, balance), 0.0);
        const ActivityReward negative(0, -2, -3, -5);
        for (const TransactionAction action : { TransactionAction::TOKENS_TO_GEMS,
                 TransactionAction::GEMS_TO_MONEY, TransactionAction::MONEY_REMOVE }) {
            QCOMPARE(ExchangeRule::maxGiven(action, negative), 0.0);
            QCOMPARE(ExchangeRule::maxResult(action, rates, negative), 0.0);
            // A missing balance counts as an empty one.
            QCOMPARE(ExchangeRule::maxGiven(action, std::nullopt), 0.0);
        }
        // Rates stored as 0 are replaced by 10 tokens to a gem and 3 gems to a unit of money, so
        // 10 tokens give 1 gem, shown without decimals.
        const auto broken = BalanceActionTable::Rates::of(RateOptions(0, 0));
        QCOMPARE(ExchangeRule::rate(TransactionAction::TOKENS_TO_GEMS, broken), 10.0);
        QCOMPARE(ExchangeRule::rate(TransactionAction::GEMS_TO_MONEY, broken), 3.0);
        QCOMPARE(
            ExchangeRule::figure(ExchangeRule::maxResult(TransactionAction::TOKENS_TO_GEMS, broken, balance)),
            QStringLiteral("1"));
    }

    // The entry gives the amount in the action's currency only.
    void givenInTheActionsCurrencyOnly()
    {
        // The whole reward is compared, so an amount that also landed in another currency would
        // fail.
        QCOMPARE(ExchangeRule::given(TransactionAction::TOKENS_TO_GEMS, 9.9), ActivityReward(0, 0, 0, 9.9));
        QCOMPARE(ExchangeRule::given(TransactionAction::GEMS_TO_MONEY, 6), ActivityReward(0, 6, 0, 0));
        QCOMPARE(ExchangeRule::given(TransactionAction::MONEY_REMOVE, 2.5), ActivityReward(0, 0, 2.5, 0));
    }
};

// Supplies main() and runs the private slots. The moc include after it is needed because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestExchangeRule)
#include "test_exchange_rule.moc"
