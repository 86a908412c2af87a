/*
 * Checks the count of failed starts that the guard keeps in the preferences, and the clearing it
 * runs once that count has reached two. Each test builds a rig with a stored count or none, runs
 * the guard to its end and reads the count back, some after moving the fake clock or the lifecycle
 * stream. The reset to 0 is written in the background, so a test settles before it looks for that
 * reset or its absence.
 */
#include "app/firestore_startup_guard.h"
#include "foundation/log_service.h"
#include "support/foundation/clocked_preferences.h"
#include "support/foundation/finish_task.h"
#include "support/model/captured_log.h"

#include <QTest>

#include <memory>
#include <optional>

using namespace zentavo;

namespace {

// A guard on preferences in a temporary folder, a fake clock, a lifecycle stream the test
// moves, and a clearing operation and report function that record their calls.
struct GuardRig {
    explicit GuardRig(std::optional<qint64> storedCount, Outcome<void> clearing = Outcome<void>::success())
        : clearAnswer(std::move(clearing))
    {
        if (storedCount)
            finish(setCount(*storedCount));
        // Built after the stored count is written, so the guard finds it when it runs. The
        // callbacks hold the rig's address, so the rig must stay where it was made.
        guard = std::make_unique<FirestoreStartupGuard>(
            clocked.prefs,
            [this]() -> QCoro::Task<Outcome<void>> {
                ++clears;
                co_return clearAnswer;
            },
            LogService::instance(), [this](const QString& text) { reports << text; }, lifecycle);
    }

    QCoro::Task<bool> setCount(qint64 count) { return clocked.prefs.setStartupFailedCount(count); }
    // True says only that the guard's task came to its end; it gives QVERIFY a value to check.
    QCoro::Task<bool> run()
    {
        co_await guard->run();
        co_return true;
    }
    qint64 count() const { return clocked.prefs.getStartupFailedCount(); }
    // Lets the unawaited write of markHealthy land.
    void settle()
    {
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    }

    ClockedPreferences clocked { 1'741'000'000'000 };
    ValueStreamController<AppLifecycleState> lifecycle { AppLifecycleState::resumed };
    Outcome<void> clearAnswer;
    int clears = 0;
    QStringList reports;
    // Declared last and so destroyed first, while the clock, the stream and the members its
    // callbacks use still exist.
    std::unique_ptr<FirestoreStartupGuard> guard;
};

} // namespace

class TestFirestoreStartupGuard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void countsFailedStartsAndClearsEverySecond_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("cleared");
        QTest::addColumn<qint64>("after");
        QTest::newRow("first start") << -1 << false << qint64(1);
        QTest::newRow("one failed start") << 1 << false << qint64(2);
        // A clearing starts the count again at 1, for the present start. If no start becomes
        // healthy the count goes 1, 2, 1, 2, 1, and the clearing runs on the third start and the
        // fifth.
        QTest::newRow("two failed starts") << 2 << true << qint64(1);
        // Five is odd, so this row shows that two or more failed starts bring the clearing, not
        // just an even number.
        QTest::newRow("five failed starts") << 5 << true << qint64(1);
    }
    void countsFailedStartsAndClearsEverySecond()
    {
        QFETCH(int, stored);
        QFETCH(bool, cleared);
        QFETCH(qint64, after);
        GuardRig rig(stored < 0 ? std::nullopt : std::optional<qint64>(stored));
        QVERIFY(finish(rig.run()));
        QCOMPARE(rig.clears, cleared ? 1 : 0);
        QCOMPARE(rig.count(), after);
        QVERIFY(rig.guard->isArmed());
        QVERIFY(rig.reports.isEmpty());
    }

    void thirtySecondsOfRunningMarkTheStartHealthy()
    {
        GuardRig rig(std::nullopt);
        QVERIFY(finish(rig.run()));
        rig.clocked.clock.advance(FirestoreStartupGuard::healthyAfterMs - 1);
        rig.settle();
        QCOMPARE(rig.count(), qint64(1));
        rig.clocked.clock.advance(1);
        rig.settle();
        QCOMPARE(rig.count(), qint64(0));
        QVERIFY(!rig.guard->isArmed());
    }

    void hidingTheWindowMarksHealthyAtOnceAndLeavesNoTimer()
    {
        GuardRig rig(1);
        QVERIFY(finish(rig.run()));
        rig.clocked.clock.advance(10'000);
        rig.lifecycle.add(AppLifecycleState::hidden);
        rig.settle();
        QCOMPARE(rig.count(), qint64(0));
        QVERIFY(!rig.guard->isArmed());
        QCOMPARE(rig.clocked.clock.pendingTimers(), 0);
        // A later start of the count (a failed start now) is not reset by the old timer.
        QVERIFY(finish(rig.setCount(1)));
        rig.clocked.clock.advance(FirestoreStartupGuard::healthyAfterMs);
        rig.settle();
        QCOMPARE(rig.count(), qint64(1));
    }

    void aWindowAlreadyHiddenIsNoHideEvent()
    {
        GuardRig rig(std::nullopt);
        // Hidden is already the stream's state when the guard starts. Only a change to hidden
        // after that counts as leaving a working program, so the guard stays armed.
        rig.lifecycle.add(AppLifecycleState::hidden);
        QVERIFY(finish(rig.run()));
        rig.settle();
        QCOMPARE(rig.count(), qint64(1));
        QVERIFY(rig.guard->isArmed());
    }

    void aFailedClearingIsLoggedReportedAndStartUpGoesOn()
    {
        testing::CapturedLog log;
        GuardRig rig(2, Outcome<void>(Error(QStringLiteral("data-loss"), QStringLiteral("store damaged"))));
        QVERIFY(finish(rig.run()));
        const QString text
            = FirestoreStartupGuard::clearFailedText + QStringLiteral("data-loss: store damaged");
        QCOMPARE(rig.reports, QStringList { text });
        QCOMPARE(log.count(text), 1);
        // The count starts again even though the clearing failed, so the clearing is not tried at
        // every start: from 1 the next start counts 2, and the one after that clears again.
        QCOMPARE(rig.count(), qint64(1));
        QVERIFY(rig.guard->isArmed());
    }
};

QTEST_GUILESS_MAIN(TestFirestoreStartupGuard)
#include "test_firestore_startup_guard.moc"
