/*
 * Runs small coroutines that finish at once, wait on a real timer or throw, and checks what
 * reaches the callback given to then(). QTRY_COMPARE spins the event loop for those that wait on a
 * timer.
 */
#include <QTest>
#include <QTimer>

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>

#include <memory>
#include <stdexcept>

// Proves the compiler and QCoro agree on coroutine frames, temporaries and
// exceptions before the rest of the program relies on them.
namespace {

QCoro::Task<int> immediate(int v) { co_return v * 2; }

QCoro::Task<int> afterTimer(int v)
{
    // The timer is a local of the coroutine frame, so it stays alive while the coroutine is
    // suspended on it.
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(1);
    co_await timer;
    co_return v + 1;
}

QCoro::Task<int> chained()
{
    const int a = co_await immediate(3);
    const int b = co_await afterTimer(a);
    auto owned = std::make_unique<int>(b);
    co_return *owned;
}

QCoro::Task<int> throwing()
{
    // Suspends first, so the exception is thrown after a resume from the event loop.
    co_await afterTimer(0);
    throw std::runtime_error("boom");
}

QCoro::Task<QString> catching()
{
    try {
        co_await throwing();
    } catch (const std::runtime_error& e) {
        co_return QString::fromUtf8(e.what());
    }
    co_return QString();
}

} // namespace

class TestCoroutineToolchain : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void awaitsChainedTasks()
    {
        int got = 0;
        // 3 * 2 = 6, then 6 + 1 = 7.
        chained().then([&](int v) { got = v; });
        QTRY_COMPARE(got, 7);
    }
    void immediateTaskCompletesBeforeReturn()
    {
        int got = 0;
        immediate(4).then([&](int v) { got = v; });
        // No event loop runs here, so the callback must already have been called.
        QCOMPARE(got, 8);
    }
    void exceptionsCrossAwait()
    {
        QString got;
        catching().then([&](const QString& v) { got = v; });
        QTRY_COMPARE(got, QStringLiteral("boom"));
    }
};

QTEST_GUILESS_MAIN(TestCoroutineToolchain)
#include "test_coroutine_toolchain.moc"
