/*
 * Exercises event streams with several listeners, and the operators that combine streams or put a
 * value in front. Tests push values, errors and the end into a controller, and recorders turn what
 * arrives into lines of text for comparison. Delivery is synchronous: the lines are compared right
 * after the push, with no event loop in between. A subscription handle keeps its listener alive,
 * so the tests hold it in a variable even where they do not use it again. Failures that no
 * listener handles go to a static registry, whose handler is replaced for each test.
 */
#include "foundation/combine_latest.h"
#include "foundation/error.h"
#include "foundation/start_with.h"
#include "foundation/state_error.h"
#include "foundation/stream.h"
#include "foundation/stream_controller.h"
#include "foundation/uncaught_error_registry.h"

#include <QTest>

#include <stdexcept>
#include <tuple>

using namespace zentavo;

namespace {

// Writes every event of one listener as a line.
struct Recorder {
    QStringList events;

    // The three callbacks capture this recorder's address, so it must neither move nor die while
    // the subscription is active. The tests declare recorders before the handles, and locals are
    // destroyed in reverse order.
    template <class T> StreamSubscription listenTo(const Stream<T>& stream)
    {
        return stream.listen([this](const T& v) { events << QStringLiteral("data %1").arg(text(v)); },
            [this](const Error& e) { events << QStringLiteral("error %1").arg(e.code()); },
            [this] { events << QStringLiteral("done"); });
    }

    // The overload is picked by the stream's value type, so listening to a stream of another type
    // needs another overload here.
    static QString text(int v) { return QString::number(v); }
    static QString text(const QString& v) { return v; }
    // A pair is written in brackets: 2 and "a" become "(2, a)".
    static QString text(const std::tuple<int, QString>& v)
    {
        return QStringLiteral("(%1, %2)").arg(std::get<0>(v)).arg(std::get<1>(v));
    }
};

// Recorders write just the code of this error, while the registry test compares its full text.
const Error failure(QStringLiteral("unavailable"), QStringLiteral("The service is unavailable"));

} // namespace

class TestStream : public QObject {
    Q_OBJECT

    QStringList m_uncaught;

private Q_SLOTS:
    void init()
    {
        m_uncaught.clear();
        // The handler captures this object and the registry is static, which is why cleanup
        // installs an empty handler again.
        UncaughtErrorRegistry::setHandler([this](std::exception_ptr error, const QString&) {
            m_uncaught << UncaughtErrorRegistry::describe(error);
        });
    }
    void cleanup() { UncaughtErrorRegistry::setHandler({}); }

    void dataErrorAndDoneReachEveryListener()
    {
        StreamController<int> controller;
        Recorder first, second;
        auto a = first.listenTo(controller.stream());
        auto b = second.listenTo(controller.stream());
        QCOMPARE(controller.listenerCount(), 2);
        controller.add(1);
        controller.addError(failure);
        controller.add(2);
        controller.close();
        // The error does not end the stream: "data 2" still follows it.
        const QStringList expected { "data 1", "error unavailable", "data 2", "done" };
        QCOMPARE(first.events, expected);
        QCOMPARE(second.events, expected);
        // The end deactivates subscriptions by itself; nobody called cancel here.
        QVERIFY(!a.isActive());
        QVERIFY(!controller.hasListener());
        // Adding after the end throws, for values and errors alike, whereas closing a second time
        // is accepted and sends no second "done".
        QVERIFY_THROWS_EXCEPTION(StateError, controller.add(3));
        QVERIFY_THROWS_EXCEPTION(StateError, controller.addError(failure));
        controller.close();
        QCOMPARE(first.events, expected);
        QVERIFY(m_uncaught.isEmpty());
    }

    void nothingReachesAListenerAfterItsCancel()
    {
        StreamController<int> controller;
        Recorder kept, cancelled, dropped;
        auto a = kept.listenTo(controller.stream());
        auto b = cancelled.listenTo(controller.stream());
        {
            // The handle lives until the end of this block, so its listener sees 1 and nothing
            // later.
            auto c = dropped.listenTo(controller.stream());
            controller.add(1);
        } // destroying the handle cancels as well
        b.cancel();
        QVERIFY(!b.isActive());
        controller.add(2);
        controller.addError(failure);
        controller.close();
        QCOMPARE(kept.events, (QStringList { "data 1", "data 2", "error unavailable", "done" }));
        QCOMPARE(cancelled.events, QStringList { "data 1" });
        QCOMPARE(dropped.events, QStringList { "data 1" });
    }

    void listenerCancelledDuringAPassIsSkipped()
    {
        StreamController<int> controller;
        QStringList log;
        // Both handles are declared before the first listener because its callback refers to them,
        // although they are filled in later.
        StreamSubscription second;
        StreamSubscription late;
        auto first = controller.stream().listen([&](int v) {
            log << QStringLiteral("first %1").arg(v);
            second.cancel();
            if (!late.isActive()) {
                late = controller.stream().listen([&](int w) { log << QStringLiteral("late %1").arg(w); });
            }
        });
        second = controller.stream().listen([&](int v) { log << QStringLiteral("second %1").arg(v); });
        // Pass 1: the first listener cancels the second before its turn, so "second 1" is never
        // logged, and adds the late one, which does not take part in the pass under way. Pass 2
        // reaches the first and the late listener; the late handle is active by then, so no
        // further listener is added.
        controller.add(1);
        controller.add(2);
        QCOMPARE(log, (QStringList { "first 1", "first 2", "late 2" }));
    }

    void closedFormDeliversDoneAtOnce()
    {
        Recorder recorder;
        // "done" arrives inside the listen call itself, so the handle that comes back is already
        // inactive.
        auto subscription = recorder.listenTo(Stream<int>::closed());
        QCOMPARE(recorder.events, QStringList { "done" });
        QVERIFY(!subscription.isActive());

        StreamController<int> controller;
        controller.close();
        Recorder afterClose;
        auto late = afterClose.listenTo(controller.stream());
        QCOMPARE(afterClose.events, QStringList { "done" });
        QVERIFY(!late.isActive());
    }

    void listenerFailuresGoToTheRegistryAndThePassGoesOn()
    {
        StreamController<int> controller;
        Recorder recorder;
        // It stands first in line on purpose: its exception must neither stop the pass nor keep
        // the value from the recorder behind it.
        auto throwing = controller.stream().listen([](int) { throw std::runtime_error("listener broke"); });
        // Without an error callback, an error sent to this listener counts as uncaught. The
        // throwing listener has none either, hence two reports of the same failure.
        auto withoutErrorHandler = controller.stream().listen([](int) {});
        auto healthy = recorder.listenTo(controller.stream());
        controller.add(1);
        controller.addError(failure);
        QCOMPARE(recorder.events, (QStringList { "data 1", "error unavailable" }));
        // The throwing listener and the two listeners without an error handler are reported.
        QCOMPARE(m_uncaught, (QStringList { "listener broke", failure.toString(), failure.toString() }));
    }

    void combineLatestWaitsForEverySource()
    {
        StreamController<int> numbers;
        StreamController<QString> names;
        Recorder recorder;
        // Nothing comes out until both sources have delivered, and then just the newest number
        // counts: 1 is overwritten by 2, so "a" yields (2, a). From there on a value from either
        // side emits a pair with the other side's latest.
        auto subscription = recorder.listenTo(combineLatest(numbers.stream(), names.stream()));
        numbers.add(1);
        numbers.add(2);
        QVERIFY(recorder.events.isEmpty());
        names.add(QStringLiteral("a"));
        numbers.add(3);
        // Errors pass straight through and leave the remembered values alone, so "b" still pairs
        // with 3.
        names.addError(failure);
        names.add(QStringLiteral("b"));
        // The closed source keeps contributing its last value: a later 4 gives (4, b). The
        // combined stream ends when the second source closes too.
        names.close();
        QCOMPARE(recorder.events,
            (QStringList { "data (2, a)", "data (3, a)", "error unavailable", "data (3, b)" }));
        numbers.add(4);
        numbers.close();
        // Skips the four events already compared above.
        QCOMPARE(recorder.events.mid(4), (QStringList { "data (4, b)", "done" }));
        QVERIFY(!subscription.isActive());
    }

    void combineLatestEndsWhenASourceCanNeverDeliver()
    {
        StreamController<int> numbers;
        Recorder recorder;
        // The second source ends without a value, so no pair can ever form. The combination ends
        // at once and lets go of the other source, which is still open.
        auto subscription = recorder.listenTo(combineLatest(numbers.stream(), Stream<QString>::closed()));
        QCOMPARE(recorder.events, QStringList { "done" });
        QVERIFY(!subscription.isActive());
        QVERIFY(!numbers.hasListener());
    }

    void cancellingCombineLatestCancelsItsSources()
    {
        StreamController<int> numbers;
        StreamController<QString> names;
        Recorder recorder;
        auto subscription = recorder.listenTo(combineLatest(numbers.stream(), names.stream()));
        QVERIFY(numbers.hasListener() && names.hasListener());
        // Cancelling the outer handle has to pass on to both inner subscriptions; otherwise the
        // controllers would go on reporting a listener.
        subscription.cancel();
        QVERIFY(!numbers.hasListener());
        QVERIFY(!names.hasListener());
        numbers.add(1);
        names.add(QStringLiteral("a"));
        QVERIFY(recorder.events.isEmpty());
    }

    void startWithDeliversTheFirstValueFirstToEachListener()
    {
        StreamController<int> controller;
        // One stream object serves both listeners, and the first value is sent at each listen
        // call, not once per stream. The late listener gets its own 0 but misses 1, which was sent
        // before it joined.
        const auto stream = startWith(controller.stream(), 0);
        Recorder early, late;
        auto a = early.listenTo(stream);
        QCOMPARE(early.events, QStringList { "data 0" });
        controller.add(1);
        auto b = late.listenTo(stream);
        controller.add(2);
        controller.close();
        QCOMPARE(early.events, (QStringList { "data 0", "data 1", "data 2", "done" }));
        QCOMPARE(late.events, (QStringList { "data 0", "data 2", "done" }));

        Recorder onClosed;
        // The first value is delivered even if the source has already ended, and it comes before
        // "done".
        auto c = onClosed.listenTo(startWith(Stream<int>::closed(), 7));
        QCOMPARE(onClosed.events, (QStringList { "data 7", "done" }));
    }

    void startWithFeedsCombineLatest()
    {
        StreamController<QString> names;
        Recorder recorder;
        // The number source ends at once, yet its 5 counts as a delivered value. The combination
        // therefore stays open and waits for the names, unlike with a closed source that never
        // delivered.
        auto subscription
            = recorder.listenTo(combineLatest(startWith(Stream<int>::closed(), 5), names.stream()));
        names.add(QStringLiteral("x"));
        names.close();
        QCOMPARE(recorder.events, (QStringList { "data (5, x)", "done" }));
    }
};

QTEST_GUILESS_MAIN(TestStream)
#include "test_stream.moc"
