/*
 * Checks the text TransactionAmounts makes of a number in three forms: toValue() for the export,
 * cellText() for a table cell and sumText() for a sum. The tests are table-driven and call these
 * functions directly, with no rig, window or stored state, so a new case is just one more row.
 */
#include "ui/economy/transaction_amounts.h"

#include <QTest>

using namespace zentavo;

// How the ledger writes amounts in its cells and its exports.
class TestTransactionAmounts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The export's amount: one decimal, two for money, "+" only in the history, "-" for 0.
    void csvAmounts_data()
    {
        QTest::addColumn<bool>("noPlus");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("money");
        QTest::addColumn<QString>("written");
        QTest::newRow("history tokens") << false << 12.0 << false << "+12.0";
        QTest::newRow("scheduled tokens") << true << 12.0 << false << "12.0";
        QTest::newRow("history money") << false << 2.5 << true << "+2.50";
        QTest::newRow("negative") << false << -3.25 << true << "-3.25";
        // Tokens keep one decimal, so 0.26 is written as 0.3 and not cut to 0.2.
        QTest::newRow("rounded to one decimal") << false << 0.26 << false << "+0.3";
        QTest::newRow("zero") << false << 0.0 << false << "-";
        // Zero wins over both flags: money still gives a bare hyphen here and not 0.00.
        QTest::newRow("zero money, scheduled") << true << 0.0 << true << "-";
    }
    void csvAmounts()
    {
        QFETCH(bool, noPlus);
        QFETCH(double, value);
        QFETCH(bool, money);
        QFETCH(QString, written);
        QCOMPARE(TransactionAmounts::toValue(noPlus, value, money), written);
    }

    // The cells: "—" for 0, "+" before a positive amount; money in the family's currency;
    // the sums keep "0" as it is.
    void cellsAndSums_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("sum");
        QTest::newRow("tokens") << int(ConcreteType::TOKENS) << 12.0 << "+12"
                                << "+12";
        QTest::newRow("negative gems") << int(ConcreteType::GEMS) << -3.0 << "-3"
                                       << "-3";
        QTest::newRow("zero") << int(ConcreteType::TOKENS) << 0.0 << "—"
                              << "0";
        // The sign comes before the currency symbol, and 2.5 is filled up to two decimals.
        QTest::newRow("euros") << int(ConcreteType::MONEY) << 2.5 << "+€2.50"
                               << "+€2.50";
        QTest::newRow("negative euros") << int(ConcreteType::MONEY) << -12.0 << "-€12"
                                        << "-€12";
    }
    void cellsAndSums()
    {
        QFETCH(int, type);
        QFETCH(double, value);
        QFETCH(QString, cell);
        QFETCH(QString, sum);
        const auto kind = static_cast<ConcreteType>(type);
        // EUR is passed for tokens and gems too, and their expected texts show that the currency
        // must leave them alone.
        QCOMPARE(TransactionAmounts::cellText(kind, value, CurrencyEnum::EUR), cell);
        QCOMPARE(TransactionAmounts::sumText(kind, value, CurrencyEnum::EUR), sum);
    }
};

// Makes a QCoreApplication, which is enough for string functions; a test that creates widgets
// would need QTEST_MAIN.
QTEST_GUILESS_MAIN(TestTransactionAmounts)
#include "test_transaction_amounts.moc"
