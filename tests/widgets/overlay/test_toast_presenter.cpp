#include "support/foundation/fake_clock.h"
#include "support/widgets/widget_test_window.h"
#include "widgets/overlay/dismissible_toast.h"
#include "widgets/overlay/overlay_host.h"
#include "widgets/overlay/toast_presenter.h"

#include <QPointer>
#include <QtTest>

using namespace zentavo;
using zentavo::testing::WidgetTestWindow;

namespace {
// An upward drag of `distance` pixels in four steps, `stepMs` apart by the events' own clock.
// The toast follows the pointer, so each step is the same offset from its middle.
void drag(QWidget* toast, int distance, int stepMs = 100)
{
    const QPoint start = toast->rect().center();
    QTest::mousePress(toast, Qt::LeftButton, Qt::NoModifier, start);
    const int steps = 4;
    for (int i = 1; i <= steps; ++i) {
        QTest::mouseMove(toast, start - QPoint(0, distance / steps), stepMs);
        QCoreApplication::processEvents();
    }
}
} // namespace

class TestToastPresenter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        ToastPresenter::setReducedMotion(false);
        WidgetTestWindow::settle();
    }

    void withoutHostNothingShows()
    {
        FakeClock clock;
        QVERIFY(!OverlayHost::toastHost());
        QVERIFY(!ToastPresenter::showTopStyledToast({ .text = QStringLiteral("lost") }));
        QVERIFY(!ToastPresenter::showToastNew(QStringLiteral("lost")));
    }

    void eachToastStaysForItsOwnTime_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("info") << int(ToastType::INFO) << qint64(-1) << qint64(2000);
        QTest::newRow("success") << int(ToastType::SUCCESS) << qint64(-1) << qint64(2000);
        QTest::newRow("warning") << int(ToastType::WARNING) << qint64(-1) << qint64(3000);
        QTest::newRow("error") << int(ToastType::ERROR) << qint64(-1) << qint64(4000);
        QTest::newRow("given five seconds") << int(ToastType::INFO) << qint64(5000) << qint64(5000);
    }

    void eachToastStaysForItsOwnTime()
    {
        QFETCH(int, type);
        QFETCH(qint64, duration);
        QFETCH(qint64, expected);
        FakeClock clock;
        WidgetTestWindow w;
        QPointer<DismissibleToast> toast = ToastPresenter::showTopStyledToast({
            .text = QStringLiteral("Message"),
            .type = ToastType(type),
            .durationMs = duration < 0 ? std::nullopt : std::optional<qint64>(duration),
        });
        QVERIFY(toast);
        clock.advance(expected - 1);
        WidgetTestWindow::settle();
        QVERIFY(toast && toast->isVisible());
        clock.advance(1);
        // Removed at once, without the fade.
        QVERIFY(!toast || !toast->isVisible());
        QVERIFY(!toast || !toast->isDismissing());
        WidgetTestWindow::settle();
        QVERIFY(!toast);
    }

    void newerToastsLieOverOlderOnes()
    {
        FakeClock clock;
        WidgetTestWindow w;
        QPointer<DismissibleToast> error
            = ToastPresenter::showTopStyledToast({ .text = QStringLiteral("e"), .type = ToastType::ERROR });
        QPointer<DismissibleToast> warning
            = ToastPresenter::showTopStyledToast({ .text = QStringLiteral("w"), .type = ToastType::WARNING });
        QPointer<DismissibleToast> info
            = ToastPresenter::showTopStyledToast({ .text = QStringLiteral("i"), .type = ToastType::INFO });
        clock.advance(400);
        QCOMPARE(error->geometry().topLeft(), info->geometry().topLeft());
        QCOMPARE(error->geometry().top(), 16);
        QCOMPARE(error->geometry().left(), 16);
        QCOMPARE(error->width(), w.window()->width() - 32);
        QWidget* hit = w.window()->childAt(info->geometry().center());
        QVERIFY(hit == info || info->isAncestorOf(hit));
        clock.advance(1600);
        QVERIFY(!info || !info->isVisible());
        QVERIFY(warning && warning->isVisible());
        clock.advance(1000);
        QVERIFY(!warning || !warning->isVisible());
        QVERIFY(error && error->isVisible());
        clock.advance(1000);
        QVERIFY(!error || !error->isVisible());
    }

    void onlyErrorsShakeAndNotWithReducedMotion_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("reduced");
        QTest::addColumn<bool>("shakes");
        QTest::newRow("error") << int(ToastType::ERROR) << false << true;
        QTest::newRow("error, reduced motion") << int(ToastType::ERROR) << true << false;
        QTest::newRow("warning") << int(ToastType::WARNING) << false << false;
        QTest::newRow("success") << int(ToastType::SUCCESS) << false << false;
    }

    void onlyErrorsShakeAndNotWithReducedMotion()
    {
        QFETCH(int, type);
        QFETCH(bool, reduced);
        FakeClock clock;
        WidgetTestWindow w;
        ToastPresenter::setReducedMotion(reduced);
        DismissibleToast* toast
            = ToastPresenter::showTopStyledToast({ .text = QStringLiteral("x"), .type = ToastType(type) });
        const int left = toast->x();
        double widest = 0;
        for (int i = 0; i < 30; ++i) {
            clock.advance(16);
            widest = std::max(widest, std::abs(toast->shakeOffset()));
        }
        QTEST(widest > 4.0, "shakes");
        QVERIFY(widest <= 8.0);
        // At rest after the shake.
        QCOMPARE(toast->shakeOffset(), 0.0);
        QCOMPARE(toast->x(), left);
    }

    void tapRunsTheActionAndFadesOut()
    {
        FakeClock clock;
        WidgetTestWindow w;
        int taps = 0;
        QPointer<DismissibleToast> plain
            = ToastPresenter::showTopStyledToast({ .text = QStringLiteral("plain") });
        WidgetTestWindow::click(plain);
        QVERIFY(plain && !plain->isDismissing());

        QPointer<DismissibleToast> toast = ToastPresenter::showTopStyledToast({
            .text = QStringLiteral("Undo"),
            .onTap = [&taps] { ++taps; },
        });
        WidgetTestWindow::click(toast);
        QCOMPARE(taps, 1);
        QVERIFY(toast->isDismissing());
        WidgetTestWindow::click(toast);
        QCOMPARE(taps, 1);
        clock.advance(100);
        QVERIFY(toast && toast->shownOpacity() < 1.0 && toast->shownOpacity() > 0.0);
        clock.advance(110);
        WidgetTestWindow::settle();
        QVERIFY(!toast);
    }

    void dragUpDismissesOnlyFarOrFast()
    {
        FakeClock clock;
        WidgetTestWindow w;
        QPointer<DismissibleToast> toast
            = ToastPresenter::showTopStyledToast({ .text = QStringLiteral("drag me") });
        const int top = toast->y();
        drag(toast, 80);
        QCOMPARE(toast->dragOffset(), -80.0);
        QVERIFY(qFuzzyCompare(toast->shownOpacity(), 1.0 - 80.0 / 150.0));
        QCOMPARE(toast->y(), top - 80);
        QTest::mouseRelease(toast, Qt::LeftButton, Qt::NoModifier, toast->rect().center(), 200);
        QCOMPARE(toast->dragOffset(), 0.0);
        QCOMPARE(toast->shownOpacity(), 1.0);
        QCOMPARE(toast->y(), top);

        // Downward moves never take it below its place.
        QTest::mousePress(toast, Qt::LeftButton, Qt::NoModifier, toast->rect().center());
        QTest::mouseMove(toast, toast->rect().center() + QPoint(0, 30), 100);
        QCOMPARE(toast->dragOffset(), 0.0);
        QTest::mouseRelease(toast, Qt::LeftButton, Qt::NoModifier, toast->rect().center(), 200);

        drag(toast, 120);
        QTest::mouseRelease(toast, Qt::LeftButton, Qt::NoModifier, toast->rect().center(), 200);
        QVERIFY(toast->isDismissing());

        QPointer<DismissibleToast> flicked
            = ToastPresenter::showTopStyledToast({ .text = QStringLiteral("flick") });
        drag(flicked, 40, 5); // 10 px every 5 ms: 2,000 px/s
        QTest::mouseRelease(flicked, Qt::LeftButton, Qt::NoModifier, flicked->rect().center(), 1);
        QVERIFY(flicked->isDismissing());
    }

    void showToastNewShowsInfoAndSkipsNothing()
    {
        FakeClock clock;
        WidgetTestWindow w;
        QVERIFY(!ToastPresenter::showToastNew(std::nullopt));
        DismissibleToast* toast = ToastPresenter::showToastNew(QStringLiteral("Hello"));
        QVERIFY(toast);
        QCOMPARE(toast->type(), ToastType::INFO);
        QCOMPARE(toast->text(), QStringLiteral("Hello"));
    }

    void lowerLayersReachToastsThroughTheSink()
    {
        FakeClock clock;
        WidgetTestWindow w;
        ToastPresenter presenter;
        ToastSink::install(&presenter);
        ToastSink::show(QStringLiteral("From below"), ToastType::WARNING);
        ToastSink::install(nullptr);
        auto* toast = w.find<DismissibleToast>(QStringLiteral("toast"));
        QVERIFY(toast);
        QCOMPARE(toast->type(), ToastType::WARNING);
        QCOMPARE(toast->text(), QStringLiteral("From below"));
    }
};

QTEST_MAIN(TestToastPresenter)
#include "test_toast_presenter.moc"
