/*
 * Puts a floating button into a page shown in a test window, clicks it, and checks what stands on
 * the page for zero, one and two actions. Tapped actions append their ids to a list held by the
 * test, so its contents prove what ran. Widgets are found by id: one action is reachable under its
 * own id, while two hide behind a common button that opens a list. Where progress is checked, a
 * fake clock is stepped by hand, so opening and closing are measured without real waiting.
 */
#include "support/foundation/fake_clock.h"
#include "support/widgets/widget_test_window.h"
#include "widgets/buttons/floating_multi_actions_button.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/layout/scaffold_fixed.h"

#include <QLabel>
#include <QToolButton>
#include <QtTest>

using namespace zentavo;
using zentavo::testing::WidgetTestWindow;

namespace {
// The id serves as the label too. The callback keeps the pointer to the list, so the list must
// still exist whenever the action is tapped.
ActionData action(const QString& id, QStringList* ran)
{
    return ActionData { .id = id, .label = id, .onTap = [ran, id] { ran->append(id); } };
}
} // namespace

class TestFloatingMultiActionsButton : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void noActionShowsOnlyTheCompanion()
    {
        WidgetTestWindow w;
        auto* companion = new QLabel(QStringLiteral("help"));
        auto* fab = new FloatingMultiActionsButton({}, companion);
        auto* page = new ScaffoldFixed(
            { .body = new QLabel(QStringLiteral("body")), .floatingActionButton = fab }, w.page());
        page->resize(w.page()->size());
        page->show();
        WidgetTestWindow::settle();
        QVERIFY(!fab->mainButton());
        QVERIFY(companion->isVisible());
        QCOMPARE(companion->x(), 30);
    }

    void oneActionIsASingleButtonWithItsId()
    {
        WidgetTestWindow w;
        QStringList ran;
        auto* fab = new FloatingMultiActionsButton({ action(QStringLiteral("tid_add_child"), &ran) });
        auto* page = new ScaffoldFixed({ .body = new QLabel, .floatingActionButton = fab }, w.page());
        page->resize(w.page()->size());
        page->show();
        WidgetTestWindow::settle();
        // The common id must be absent: a lone action is found under its own id, and one tap runs
        // it with no list in between.
        QVERIFY(!w.find<QWidget>(QStringLiteral("floating_action_button")));
        WidgetTestWindow::click(w.find<QWidget>(QStringLiteral("tid_add_child")));
        QCOMPARE(ran, QStringList { QStringLiteral("tid_add_child") });
        QVERIFY(!fab->isOpen());
    }

    void twoActionsOpenAListOverABackdrop()
    {
        FakeClock clock;
        WidgetTestWindow w;
        QStringList ran;
        auto* companion = new QLabel(QStringLiteral("help"));
        auto* fab = new FloatingMultiActionsButton(
            { action(QStringLiteral("tid_first"), &ran), action(QStringLiteral("tid_second"), &ran) },
            companion);
        auto* body = new QToolButton;
        int bodyClicks = 0;
        connect(body, &QToolButton::clicked, [&bodyClicks] { ++bodyClicks; });
        auto* page = new ScaffoldFixed({ .body = body, .floatingActionButton = fab }, w.page());
        page->resize(w.page()->size());
        page->show();
        WidgetTestWindow::settle();

        // Closed, the page under the button area still takes clicks.
        WidgetTestWindow::click(body, QPoint(5, 5));
        QCOMPARE(bodyClicks, 1);

        WidgetTestWindow::click(w.find<QWidget>(QStringLiteral("floating_action_button")));
        QVERIFY(fab->isOpen());
        QVERIFY(!companion->isVisible());
        // One frame more than the animation's length, so that a tick at or past the end brings
        // progress to exactly 1.0.
        clock.advance(FloatingMultiActionsButton::animationMs + KitAnimation::frameMs);
        QCOMPARE(fab->progress(), 1.0);
        InkWellT* first = fab->actionButtons().at(0);
        InkWellT* second = fab->actionButtons().at(1);
        // The second action rests 64 above the first.
        QCOMPARE(first->y() - second->y(), 64);
        // Each action is a light pill (its own ground, not the dark backdrop) with its label.
        const QImage pill = first->grab().toImage();
        QCOMPARE(pill.pixelColor(pill.width() / 2, 3).rgb(), QColor::fromRgba(0xFFE5E7EB).rgb());

        // The backdrop closes without running anything, and no click reaches the page.
        WidgetTestWindow::click(fab, QPoint(5, 5));
        QVERIFY(!fab->isOpen());
        QVERIFY(ran.isEmpty());
        // The tap on the body at (5, 5) counted while the list was closed; this tap, at the same
        // offset in the button's own area, leaves the count at 1.
        QCOMPARE(bodyClicks, 1);
        clock.advance(FloatingMultiActionsButton::animationMs + KitAnimation::frameMs);
        QCOMPARE(fab->progress(), 0.0);

        WidgetTestWindow::click(w.find<QWidget>(QStringLiteral("floating_action_button")));
        clock.advance(FloatingMultiActionsButton::animationMs + KitAnimation::frameMs);
        WidgetTestWindow::click(w.find<QWidget>(QStringLiteral("tid_second")));
        // The clock is not advanced after this tap, so the checks that follow see the button just
        // as the tap left it; the close by the backdrop was given its time first.
        QVERIFY(!fab->isOpen());
        QCOMPARE(ran, QStringList { QStringLiteral("tid_second") });
        // The list went at once, before the action opened anything over the page: no label is
        // left half faded for a dialog's picture of the window.
        QCOMPARE(fab->progress(), 0.0);
        QVERIFY(!first->isVisible() && !second->isVisible());

        WidgetTestWindow::click(w.find<QWidget>(QStringLiteral("floating_action_button")));
        // The clock has not moved since the list was opened, so the close button has to work at
        // the very start of the animation.
        WidgetTestWindow::click(w.find<QWidget>(QStringLiteral("floating_action_close")));
        QVERIFY(!fab->isOpen());
        QCOMPARE(ran.size(), 1);
    }

    // The open list closes with Escape, as with its backdrop, running nothing.
    void escapeClosesTheOpenList()
    {
        FakeClock clock;
        WidgetTestWindow w;
        QStringList ran;
        auto* fab = new FloatingMultiActionsButton(
            { action(QStringLiteral("tid_first"), &ran), action(QStringLiteral("tid_second"), &ran) });
        auto* page = new ScaffoldFixed({ .body = new QWidget, .floatingActionButton = fab }, w.page());
        page->resize(w.page()->size());
        page->show();
        WidgetTestWindow::settle();
        WidgetTestWindow::click(w.find<QWidget>(QStringLiteral("floating_action_button")));
        QVERIFY(fab->isOpen());
        // The key goes to the native window and not to a chosen widget, so it has to find its way
        // to the open list as a typed key would.
        QTest::keyClick(w.window()->windowHandle(), Qt::Key_Escape);
        QVERIFY(!fab->isOpen());
        QVERIFY(ran.isEmpty());
    }
};

QTEST_MAIN(TestFloatingMultiActionsButton)
#include "test_floating_multi_actions_button.moc"
