/*
 * Runs ScriptedRoad over small live windows and reads the outcome from its finished signal, whose
 * first argument is true when the road came to its end and false when a step blocked it. Click
 * counters on the buttons tell whether the input arrived. Each test waits until its window is
 * exposed before it starts the road, as input needs a window on the platform.
 */
#include "app/scripted_road.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

using namespace zentavo;

namespace {

// A window of two buttons: the first shows the second a moment after its click, as a screen
// shows what a tap opened.
struct RoadWindow {
    QWidget window;
    // Both buttons become children of the window when the layout takes them, so the window deletes
    // them.
    QPushButton* first = nullptr;
    QPushButton* second = nullptr;
    int firstClicks = 0;
    int secondClicks = 0;

    RoadWindow()
    {
        auto* column = new QVBoxLayout(&window);
        first = new QPushButton(QStringLiteral("First"));
        first->setObjectName(QStringLiteral("tid_first"));
        second = new QPushButton(QStringLiteral("Second"));
        second->setObjectName(QStringLiteral("tid_select_mode_second"));
        // Hidden explicitly, so that showing the window does not show it too.
        second->hide();
        column->addWidget(first);
        column->addWidget(second);
        QObject::connect(first, &QPushButton::clicked, &window, [this] {
            ++firstClicks;
            // The delay makes the road's wait step really wait. With the window as context, the
            // shot is dropped if the window goes first.
            QTimer::singleShot(150, &window, [this] {
                first->hide();
                second->show();
            });
        });
        QObject::connect(second, &QPushButton::clicked, &window, [this] { ++secondClicks; });
        window.resize(320, 200);
        window.show();
    }
};

} // namespace

// The benchmark's scripted road: steps walked through the window system's input, as a person
// would.
class TestScriptedRoad : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void walksToItsEndClickingWhatShows()
    {
        RoadWindow shown;
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
        // The second button shows only after the first click's 150 ms, so a road that did not wait
        // would fail at the last step. That step's name ends in a star and matches
        // tid_select_mode_second.
        ScriptedRoad road({ QStringLiteral("click tid_first"), QStringLiteral("wait tid_select_mode_second"),
                              QStringLiteral("gone tid_first"), QStringLiteral("mark half way"),
                              QStringLiteral("pause 50"), QStringLiteral("click tid_select_mode_*") },
            nullptr, 5'000);
        QSignalSpy finished(&road, &ScriptedRoad::finished);
        road.start();
        QVERIFY(finished.wait(10'000));
        QCOMPARE(finished.first().first().toBool(), true);
        QCOMPARE(shown.firstClicks, 1);
        QCOMPARE(shown.secondClicks, 1);
    }

    // The offscreen platform's screen is 800 by 600; a window as wide as the program's has
    // parts on no screen, and a control there is still clicked.
    void clicksAControlBeyondTheScreensEdge()
    {
        QWidget window;
        window.resize(1280, 900);
        auto* far = new QPushButton(QStringLiteral("Far"), &window);
        far->setObjectName(QStringLiteral("tid_far"));
        // Past the screen on both axes (1100 over 800, 700 over 600), yet inside the 1280 by 900
        // window.
        far->setGeometry(1100, 700, 120, 40);
        int clicks = 0;
        QObject::connect(far, &QPushButton::clicked, &window, [&clicks] { ++clicks; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ScriptedRoad road({ QStringLiteral("click tid_far") }, nullptr, 2'000);
        QSignalSpy finished(&road, &ScriptedRoad::finished);
        road.start();
        QVERIFY(finished.wait(5'000));
        QCOMPARE(finished.first().first().toBool(), true);
        QCOMPARE(clicks, 1);
    }

    void aStepThatCannotComeThroughBlocksTheRoad_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("covered");
        QTest::newRow("control under an overlay") << "click tid_first" << true;
        QTest::newRow("control never shown") << "click tid_select_mode_second" << false;
        QTest::newRow("step it does not know") << "press tid_first" << false;
        QTest::newRow("pause without a length") << "pause" << false;
    }
    void aStepThatCannotComeThroughBlocksTheRoad()
    {
        QFETCH(QString, step);
        QFETCH(bool, covered);
        RoadWindow shown;
        // Made after the buttons, so it lies above them and takes their clicks. Declared after the
        // window, so it is destroyed before its parent, which would otherwise delete an object on
        // the stack.
        QWidget overlay(&shown.window);
        overlay.setGeometry(shown.window.rect());
        overlay.setVisible(covered);
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
        ScriptedRoad road({ step, QStringLiteral("mark never reached") }, nullptr, 500);
        QSignalSpy finished(&road, &ScriptedRoad::finished);
        road.start();
        QVERIFY(finished.wait(5'000));
        QCOMPARE(finished.first().first().toBool(), false);
        // A blocked step must leave no click behind: the covered button may not be clicked through
        // the overlay.
        QCOMPARE(shown.firstClicks, 0);
        QCOMPARE(shown.secondClicks, 0);
    }
};

QTEST_MAIN(TestScriptedRoad)
#include "test_scripted_road.moc"
