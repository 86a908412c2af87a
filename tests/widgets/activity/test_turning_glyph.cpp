/*
 * Checks when a rotating icon runs its frame timer: it starts once the icon is really on screen,
 * and stops when the icon is hidden or scrolled out of view. Frames are driven by a FakeClock, so
 * advancing it by one step gives one frame, while showing and painting go through the real event
 * loop and have to be waited for.
 */
#include "support/foundation/fake_clock.h"
#include "support/widgets/widget_test_window.h"
#include "widgets/activity/activity_glyph.h"
#include "widgets/activity/turning_glyph.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>

using namespace zentavo;

namespace {

constexpr int periodMs = 3000;
// The time between two frames. In each of them the glyph turns by 360 / stepsPerTurn degrees.
constexpr int stepMs = periodMs / TurningGlyph::stepsPerTurn;

// The parent owns the glyph. Null is allowed when a layout is going to give it a parent.
TurningGlyph* glyph(QWidget* parent)
{
    return new TurningGlyph(ActivityGlyph::accessTime, Qt::black, 32, periodMs, parent);
}

} // namespace

// The waiting clock of an activity awaiting approval: it costs frames only while someone can
// see it turn.
class TestTurningGlyph : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void turnsInStepsOnlyWhileShown()
    {
        // The glyph is not handed this clock, yet its timers are counted here, so the clock is set
        // up before the glyph is made.
        FakeClock clock;
        testing::WidgetTestWindow window;
        TurningGlyph* clockGlyph = glyph(window.page());
        // Made but not shown yet: no frames.
        QVERIFY(!clockGlyph->isTurning());
        QCOMPARE(clock.pendingTimers(), 0);

        clockGlyph->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.window()));
        QTRY_VERIFY(clockGlyph->isTurning());
        const double before = clockGlyph->angle();
        clock.advance(stepMs);
        // The fmod brings a full turn back to 0: from the last step before 360, the next angle is
        // 0 and not 360.
        QCOMPARE(clockGlyph->angle(), std::fmod(before + 360.0 / TurningGlyph::stepsPerTurn, 360.0));

        // Its screen closed (hidden): the timer goes with it.
        clockGlyph->parentWidget()->hide();
        // Hiding the parent is enough, and the timer must be gone at once, without another frame.
        QVERIFY(!clockGlyph->isTurning());
        QCOMPARE(clock.pendingTimers(), 0);
        clockGlyph->parentWidget()->show();
        QTRY_VERIFY(clockGlyph->isTurning());
    }

    void stopsOutOfViewAndTurnsAgainWhenPaintedInView()
    {
        FakeClock clock;
        testing::WidgetTestWindow window(QSize(200, 200));
        auto* area = new QScrollArea(window.page());
        area->resize(200, 200);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        TurningGlyph* clockGlyph = glyph(nullptr);
        column->addWidget(clockGlyph);
        // Makes the content far taller than the 200-pixel area, so the glyph at its top can be
        // scrolled completely out of view.
        column->addSpacing(2000);
        // Called after the layout is filled, because the scroll area sizes the content from its
        // size hint at this point. It also takes ownership of the content, and with it the glyph.
        area->setWidget(content);
        area->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.window()));
        QTRY_VERIFY(clockGlyph->isTurning());

        // Scrolled away: the next frame finds nobody looking and ends the frames.
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        testing::WidgetTestWindow::settle();
        clock.advance(stepMs);
        QVERIFY(!clockGlyph->isTurning());
        QCOMPARE(clock.pendingTimers(), 0);
        // Ten further steps show that the glyph does not start again by itself: it takes a paint
        // in view, as happens after scrolling back.
        clock.advance(10 * stepMs);
        QVERIFY(!clockGlyph->isTurning());

        area->verticalScrollBar()->setValue(0);
        QTRY_VERIFY(clockGlyph->isTurning());
    }
};

QTEST_MAIN(TestTurningGlyph)
#include "test_turning_glyph.moc"
