/*
 * Exercises the static listener tracker from end to end: streams and one-shot reads go in through
 * track and trackFuture, and the tests check both what callers receive and what reaches a
 * recording crash-report sink. Time, resident memory and platform are all substituted, so
 * throttling, durations and memory jumps come out as exact strings. The tracker's state is shared
 * by the whole process, so it is reset before and after each test. Reads are held behind a gate,
 * which lets a test look at the tracker while a read is still in flight.
 */
#include "cloud/crash_report_sink.h"
#include "cloud/firestore_listener_tracker.h"
#include "cloud/store_error.h"
#include "foundation/secure_platform.h"
#include "foundation/stream_controller.h"
#include "support/foundation/fake_clock.h"
#include "support/foundation/gate.h"

#include <QCoro/QCoroTask>
#include <QTest>

using namespace zentavo;

namespace {

// Keeps everything the tracker publishes. The hash holds just the latest value per key, so
// keyWrites counts separately and also reveals a repeated write of the same value.
class RecordingSink : public CrashReportSink {
public:
    QStringList lines;
    QHash<QString, QVariant> keys;
    int keyWrites = 0;
    void setCustomKey(const QString& key, const QVariant& value) override
    {
        keys.insert(key, value);
        ++keyWrites;
    }
    void log(const QString& line) override { lines.append(line); }

    // Filters by line kind while keeping arrival order, so a test can compare one kind ("fs # ",
    // "fs ! ") without start and stop lines getting in the way.
    QStringList linesStartingWith(const QString& prefix) const
    {
        QStringList out;
        for (const QString& line : lines) {
            if (line.startsWith(prefix))
                out.append(line);
        }
        return out;
    }
};

// The documents are default-constructed because these tests look at nothing but the count and the
// cache flag.
QuerySnapshot docs(int count, bool fromCache = false)
{
    QList<DocumentSnapshot> list;
    for (int i = 0; i < count; ++i)
        list.append(DocumentSnapshot());
    return QuerySnapshot(list, fromCache);
}

// Suspends until the gate opens, then yields the prepared answer. The answer is taken by value and
// so lives in the coroutine frame, but the gate is a reference and must outlive the task.
QCoro::Task<Outcome<QuerySnapshot>> pendingRead(Gate& gate, Outcome<QuerySnapshot> answer)
{
    co_await gate.passage();
    co_return answer;
}

// Wraps the result in std::optional, which is default-constructible whether or not Outcome is. It
// always returns a filled optional, which is why awaitRead may dereference it unchecked.
QCoro::Task<std::optional<Outcome<QuerySnapshot>>> optional(QCoro::Task<Outcome<QuerySnapshot>> read)
{
    co_return co_await std::move(read);
}

// Runs the event loop until the read finishes. Open the gate before calling this from a test,
// since nothing after the call can run to release it.
Outcome<QuerySnapshot> awaitRead(QCoro::Task<Outcome<QuerySnapshot>>&& read)
{
    return *QCoro::waitFor(optional(std::move(read)));
}

} // namespace

// Qt Test runs init and cleanup around each private slot, so every test gets its own clock, sink
// and platform override. A new test can therefore expect totals to start at zero.
class TestFirestoreListenerTracker : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FakeClock> clock_;
    std::shared_ptr<RecordingSink> sink_;
    std::unique_ptr<SecurePlatform::ScopedOverride> platform_;

private Q_SLOTS:
    void init()
    {
        FirestoreListenerTracker::resetForTesting();
        clock_ = std::make_unique<FakeClock>();
        // The test keeps its own reference to the sink so that it can read back what was
        // published.
        sink_ = std::make_shared<RecordingSink>();
        FirestoreListenerTracker::setCrashReportSink(sink_);
        FirestoreListenerTracker::setResidentMemorySource([] { return qint64(100); });
        // A platform with a crash-report service.
        platform_ = std::make_unique<SecurePlatform::ScopedOverride>(SecurePlatform::Kind::Android);
    }
    void cleanup()
    {
        // Reset comes before the clock is destroyed, because the tracker's memory sampler runs on
        // that clock's timers.
        FirestoreListenerTracker::resetForTesting();
        platform_.reset();
        clock_.reset();
    }

    void absentStreamStartsNothing()
    {
        QVERIFY(!FirestoreListenerTracker::track("A.none", std::nullopt).has_value());
        // The sampler timer belongs to real listeners; with no stream there must be no timer left
        // running.
        QCOMPARE(clock_->pendingTimers(), 0);
    }

    // A line needs a large enough change from the previous snapshot, even if that one was not
    // logged: 20 is measured against 12, not against the logged 10. The 6 s steps keep the time
    // throttle out of the way, and the listener still gets all four snapshots.
    void snapshotLinesFollowSizeChangesAndThrottle()
    {
        StreamController<QuerySnapshot> source;
        const auto tracked = FirestoreListenerTracker::track("ActionService.stream", source.stream());
        QList<qsizetype> delivered;
        auto sub = tracked->listen([&](const QuerySnapshot& s) { delivered.append(s.size()); });
        QCOMPARE(
            sink_->lines.first(), QStringLiteral("fs + ActionService.stream starts=1 (active=1, rss=100MB)"));
        source.add(docs(10));
        clock_->advance(6000);
        source.add(docs(12)); // twice the change is 4 < 10: no line
        clock_->advance(6000);
        source.add(docs(20)); // 16 >= 12
        clock_->advance(6000);
        source.add(docs(40));
        QCOMPARE(sink_->linesStartingWith("fs # "),
            (QStringList { "fs # ActionService.stream docs=10 fromCache=false rss=100MB",
                "fs # ActionService.stream docs=20 fromCache=false rss=100MB",
                "fs # ActionService.stream docs=40 fromCache=false rss=100MB" }));
        QCOMPARE(delivered, (QList<qsizetype> { 10, 12, 20, 40 }));
        // Three steps of 6 s plus this one make the 19 s in the stop line.
        clock_->advance(1000);
        sub.cancel();
        QCOMPARE(sink_->lines.last(),
            QStringLiteral("fs - ActionService.stream after 19s docs=40 (active=0, rss=100MB)"));
        // Cancelling the tracked subscription must also release the source stream.
        QVERIFY(!source.hasListener());
    }

    void largeSnapshotsAreThrottledPerFiveSeconds()
    {
        StreamController<QuerySnapshot> source;
        auto sub
            = FirestoreListenerTracker::track("A.big", source.stream())->listen([](const QuerySnapshot&) {});
        source.add(docs(60, true));
        clock_->advance(1000);
        source.add(docs(60));
        clock_->advance(6000);
        // This snapshot comes 7 s after the logged one, so it gets a line although the count is
        // unchanged; the one at 1 s was suppressed.
        source.add(docs(60));
        QCOMPARE(sink_->linesStartingWith("fs # ").size(), 2);
        QCOMPARE(sink_->linesStartingWith("fs # ").first(),
            QStringLiteral("fs # A.big docs=60 fromCache=true rss=100MB"));
        QCOMPARE(sink_->keys.value("fs_max_snapshot_docs").toLongLong(), qint64(60));
        QCOMPARE(sink_->keys.value("fs_max_snapshot_name").toString(), QStringLiteral("A.big"));
    }

    void errorsAreCountedAndLoggedOncePerFiveSeconds()
    {
        StreamController<QuerySnapshot> source;
        QList<Error> received;
        auto sub = FirestoreListenerTracker::track("A.err", source.stream())
                       ->listen([](const QuerySnapshot&) {}, [&](const Error& e) { received.append(e); });
        const Error denied = StoreError::permissionDenied();
        // The errors arrive at 0, 300 and 600 ms, all within one throttle window. Just the first
        // is logged, hence errors=1 in the line, while the totals still reach 3.
        for (int i = 0; i < 3; ++i) {
            source.addError(denied);
            clock_->advance(300);
        }
        QCOMPARE(received, (QList<Error> { denied, denied, denied }));
        QCOMPARE(FirestoreListenerTracker::errorTotal(), qint64(3));
        QCOMPARE(
            sink_->linesStartingWith("fs ! "), QStringList { "fs ! A.err err=permission-denied errors=1" });
        QCOMPARE(FirestoreListenerTracker::topErrors(), QStringLiteral("A.err x3(permission-denied)"));
    }

    void failedReadKeepsItsError()
    {
        Gate gate;
        const Error failure(QStringLiteral("boom"), QStringLiteral("not a store code"));
        auto task = FirestoreListenerTracker::trackFuture("A.get", pendingRead(gate, failure));
        // The read counts as in flight as soon as trackFuture is called, before anyone awaits the
        // task.
        QCOMPARE(FirestoreListenerTracker::readsInFlight(), qint64(1));
        QCOMPARE(sink_->keys.value("fs_inflight_gets").toLongLong(), qint64(1));
        gate.open();
        const Outcome<QuerySnapshot> outcome = awaitRead(std::move(task));
        QVERIFY(!outcome.ok());
        QCOMPARE(outcome.error(), failure);
        QCOMPARE(FirestoreListenerTracker::readsInFlight(), qint64(0));
        QCOMPARE(FirestoreListenerTracker::errorTotal(), qint64(1));
        // An error that is not a store error is grouped under the plain label "Error", but the
        // caller still receives the original object.
        QCOMPARE(FirestoreListenerTracker::topErrors(), QStringLiteral("A.get x1(Error)"));
        QVERIFY(sink_->lines.contains("fs get A.get failed"));
    }

    void successfulReadIsTimed()
    {
        Gate gate;
        auto task = FirestoreListenerTracker::trackFuture("A.get", pendingRead(gate, docs(3)));
        // Time passes while the gate is shut, so the reported duration is exactly 250 ms.
        clock_->advance(250);
        gate.open();
        QCOMPARE(awaitRead(std::move(task)).value().size(), 3);
        QVERIFY(sink_->lines.contains("fs get A.get docs=3 took=250ms rss=100MB"));
    }

    void activeSummaryGroupsByName()
    {
        StreamController<QuerySnapshot> a1, a2, b;
        auto s1 = FirestoreListenerTracker::track("A", a1.stream())->listen([](const QuerySnapshot&) {});
        auto s2 = FirestoreListenerTracker::track("A", a2.stream())->listen([](const QuerySnapshot&) {});
        auto s3 = FirestoreListenerTracker::track("B", b.stream())->listen([](const QuerySnapshot&) {});
        a1.add(docs(5));
        a2.add(docs(7));
        b.add(docs(20));
        // Listeners with the same name are merged and their latest counts added: 5 + 7 gives A
        // x2(12). Names are ordered by documents here, so B leads with 20, whereas topStarts
        // orders by starts and puts A first.
        QCOMPARE(FirestoreListenerTracker::activeSummary(), QStringLiteral("B x1(20), A x2(12)"));
        QCOMPARE(sink_->keys.value("fs_active").toString(), QStringLiteral("B x1(20), A x2(12)"));
        QCOMPARE(sink_->keys.value("fs_docs_total").toLongLong(), qint64(32));
        QCOMPARE(FirestoreListenerTracker::topStarts(), QStringLiteral("A x2, B x1"));
    }

    void endOfSourceClosesAndStops()
    {
        StreamController<QuerySnapshot> source;
        bool done = false;
        auto sub = FirestoreListenerTracker::track("A.end", source.stream())
                       ->listen([](const QuerySnapshot&) {}, {}, [&] { done = true; });
        source.close();
        QVERIFY(done);
        // The subscription is still in scope and was never cancelled, so the end of the source
        // alone must close the listener.
        QCOMPARE(FirestoreListenerTracker::openListeners(), 0);
        QVERIFY(sink_->lines.last().startsWith("fs - A.end"));
    }

    void memoryJumpIsLoggedBySampler()
    {
        qint64 rss = 100;
        // The lambda captures a local by reference, so that changing rss below changes what the
        // next sample reads.
        FirestoreListenerTracker::setResidentMemorySource([&rss] { return rss; });
        StreamController<QuerySnapshot> source;
        auto sub = FirestoreListenerTracker::track("A", source.stream())->listen([](const QuerySnapshot&) {});
        rss = 160;
        clock_->advance(30'000);
        // The count in A x1(0) is zero because no snapshot has arrived yet.
        QCOMPARE(
            sink_->linesStartingWith("fs mem jump"), QStringList { "fs mem jump 100->160MB active=A x1(0)" });
        QCOMPARE(sink_->keys.value("mem_rss_peak_mb").toLongLong(), qint64(160));
        // One timer remains: sampling continues while the listener is open, without timers piling
        // up.
        QCOMPARE(clock_->pendingTimers(), 1);
    }

    void desktopPublishesNothingYetDeliversUnchanged()
    {
        platform_ = std::make_unique<SecurePlatform::ScopedOverride>(SecurePlatform::Kind::Windows);
        StreamController<QuerySnapshot> source;
        QList<qsizetype> delivered;
        QList<Error> errors;
        auto sub = FirestoreListenerTracker::track("A", source.stream())
                       ->listen([&](const QuerySnapshot& s) { delivered.append(s.size()); },
                           [&](const Error& e) { errors.append(e); });
        source.add(docs(4));
        source.addError(StoreError::permissionDenied());
        Gate gate;
        auto read = FirestoreListenerTracker::trackFuture("A.get", pendingRead(gate, docs(2)));
        gate.open();
        QCOMPARE(awaitRead(std::move(read)).value().size(), 2);
        FirestoreListenerTracker::setCurrentRoute(QStringLiteral("/devices"));
        QCOMPARE(delivered, QList<qsizetype> { 4 });
        QCOMPARE(errors.size(), 1);
        QVERIFY(sink_->lines.isEmpty());
        QCOMPARE(sink_->keyWrites, 0);
        // Local counting goes on even where nothing is published.
        QCOMPARE(FirestoreListenerTracker::errorTotal(), qint64(1));
    }

    void unchangedKeysAreNotResent()
    {
        FirestoreListenerTracker::setCurrentRoute(QStringLiteral("/a"));
        // Taken after the first route write, so the check depends on the difference and not on how
        // many keys were written earlier.
        const int writes = sink_->keyWrites;
        FirestoreListenerTracker::setCurrentRoute(QStringLiteral("/a"));
        QCOMPARE(sink_->keyWrites, writes);
        FirestoreListenerTracker::setCurrentRoute(std::nullopt);
        QCOMPARE(sink_->keys.value("ui_route").toString(), QString());
    }
};

// Supplies a main with a QCoreApplication and no GUI, which gives awaitRead its event loop. The
// moc include below is needed because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestFirestoreListenerTracker)
#include "test_firestore_listener_tracker.moc"
