/*
 * Checks how daily allowances and the two reward types are read, defaulted and compared. Day and
 * StepsReward throw on a value of the wrong type, while ActivityReward turns what it cannot use
 * into zero, so callers must treat them differently.
 */
#include "model/activity_reward.h"
#include "model/allowances.h"
#include "model/steps_reward.h"

#include <QTest>

using namespace zentavo;

class TestAllowances : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void dayReader_data()
    {
        QTest::addColumn<DocumentMap>("map");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<qint64>("maxSeconds");
        QTest::newRow("empty map") << DocumentMap {} << false << qint64(86400);
        // Null counts as absent and gives the same default as an empty map, 86400 seconds or a
        // full day.
        QTest::newRow("nulls") << DocumentMap { { "maxSeconds", nullptr } } << false << qint64(86400);
        QTest::newRow("whole number") << DocumentMap { { "maxSeconds", 3600 } } << false << qint64(3600);
        // A real number is refused even when it has no fraction. The 0 in failing rows is a filler
        // that is not compared.
        QTest::newRow("real number") << DocumentMap { { "maxSeconds", 3600.0 } } << true << qint64(0);
        QTest::newRow("text") << DocumentMap { { "limitSeconds", "3600" } } << true << qint64(0);
    }

    void dayReader()
    {
        QFETCH(DocumentMap, map);
        QFETCH(bool, fails);
        QFETCH(qint64, maxSeconds);
        if (fails) {
            QVERIFY_THROWS_EXCEPTION(std::exception, Day::fromJson(map));
            return;
        }
        QCOMPARE(Day::fromJson(map).maxSeconds(), maxSeconds);
    }

    void allowancesNeedEveryDay()
    {
        const Allowances child = Allowances::getInstance(UserType::CHILD);
        QCOMPARE(Allowances::fromJson(child.forRequest()), child);
        // The list comparison includes order, so the document must keep its keys from Monday to
        // Sunday and not sort them by letter.
        QCOMPARE(child.forRequest().keys(), QStringList({ "mon", "tue", "wed", "thu", "fri", "sat", "sun" }));
        DocumentMap missing = child.forRequest();
        missing.remove("sun");
        // A missing day is an error, although an empty map for a day would be read with defaults.
        QVERIFY_THROWS_EXCEPTION(std::exception, Allowances::fromJson(missing));
    }

    void defaultsByRoleAndWeekday()
    {
        const Allowances child = Allowances::getInstance(UserType::TRUSTED_CHILD);
        // The date picks the weekday's entry. Saturday has higher first and second values than
        // Wednesday, and the third stays at 1800.
        QCOMPARE(child.get(QDateTime(QDate(2026, 12, 19), QTime(12, 0))), Day(7200, 25200, 1800)); // Saturday
        QCOMPARE(
            child.get(QDateTime(QDate(2026, 12, 16), QTime(12, 0))), Day(3600, 18000, 1800)); // Wednesday
        QCOMPARE(Allowances::getInstance(UserType::ACCOUNT_MANAGER).sun(), Day(82800, 82800, 1800));
    }

    void rewardReaderRoundsAndNeverFails()
    {
        const ActivityReward reward = ActivityReward::fromJson(DocumentMap {
            { "tokens", "2.25" }, { "poketMoney", 1.005 }, { "gems", true }, { "bancBalance", 7 } });
        // Text is accepted as a number and rounded to one decimal, so 2.25 becomes 2.3. A boolean
        // is not taken as 1 but gives 0.
        QCOMPARE(reward.tokens(), 2.3);
        QCOMPARE(reward.gems(), 0.0);
        QCOMPARE(reward.bancBalance(), 7.0);
        // A whole number in the document is written back as a real one, so the stored type changes
        // after a round trip.
        QCOMPARE(reward.forRequest().value("bancBalance"), DocumentValue(7.0));
        QCOMPARE(reward.copyWith({ .tokens = 1.0 }).bancBalance(), 7.0);
    }

    void stepsReader()
    {
        QCOMPARE(StepsReward::fromJson({}), StepsReward());
        // A fraction makes this reader throw, where ActivityReward would accept 1.5.
        QVERIFY_THROWS_EXCEPTION(std::exception, StepsReward::fromJson(DocumentMap { { "tokens", 1.5 } }));
        // The timestamp takes no part in equality, so two rewards with the same three counts are
        // equal whenever they were given.
        QCOMPARE(StepsReward(1, 2, 3, Timestamp(5, 0)), StepsReward(1, 2, 3, std::nullopt));
    }
};

QTEST_GUILESS_MAIN(TestAllowances)
#include "test_allowances.moc"
