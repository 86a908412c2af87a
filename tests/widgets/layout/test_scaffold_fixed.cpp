#include "support/widgets/widget_test_window.h"
#include "widgets/buttons/floating_multi_actions_button.h"
#include "widgets/layout/scaffold_fixed.h"

#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace zentavo;
using zentavo::testing::WidgetTestWindow;

namespace {
// The widget a pointer at `target`'s middle reaches, as the window's own hit test finds it.
QWidget* reached(QWidget* window, QWidget* target)
{
    return window->childAt(target->mapTo(window, target->rect().center()));
}
} // namespace

class TestScaffoldFixed : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The floating layer lies over the whole body, yet the body takes the clicks everywhere the
    // layer shows no control: a sign-in form under a help button must stay usable.
    void theBodyTakesClicksAroundTheFloatingButtons()
    {
        WidgetTestWindow w;
        auto* body = new QWidget;
        auto* bodyLayout = new QVBoxLayout(body);
        auto* field = new QPushButton(QStringLiteral("Sign up"));
        bodyLayout->addWidget(field, 0, Qt::AlignCenter);
        auto* holder = new QWidget;
        auto* holderLayout = new QVBoxLayout(holder);
        auto* help = new QPushButton(QStringLiteral("Help"));
        holderLayout->addWidget(new FloatingMultiActionsButton({}, help));
        auto* page = new ScaffoldFixed({ .body = body, .floatingActionButton = holder }, w.page());
        page->resize(w.page()->size());
        page->show();
        WidgetTestWindow::settle();

        QCOMPARE(reached(w.window(), field), field);
        QCOMPARE(reached(w.window(), help), help);

        // A holder with nothing in it takes no clicks at all.
        delete help;
        WidgetTestWindow::settle();
        QCOMPARE(reached(w.window(), field), field);
    }

    // The layer's region is worked out a turn after it is shown; until then it must not take
    // the body's clicks (the sign-in page was dead for its first second).
    void theLayerTakesNoClickBeforeItsRegionIsKnown()
    {
        WidgetTestWindow w;
        auto* body = new QWidget;
        auto* bodyLayout = new QVBoxLayout(body);
        auto* field = new QPushButton(QStringLiteral("Sign in"));
        bodyLayout->addWidget(field, 0, Qt::AlignCenter);
        auto* holder = new QWidget;
        auto* holderLayout = new QVBoxLayout(holder);
        holderLayout->addWidget(new FloatingMultiActionsButton({}, new QPushButton(QStringLiteral("Help"))));
        auto* page = new ScaffoldFixed({ .body = body, .floatingActionButton = holder }, w.page());
        page->resize(w.page()->size());
        page->show();
        QCOMPARE(reached(w.window(), field), field);
    }

    // An open list of actions darkens the whole body and a tap anywhere on it closes the list;
    // closed again, the body takes its clicks.
    void anOpenActionListCoversTheBody()
    {
        WidgetTestWindow w;
        auto* body = new QWidget;
        auto* bodyLayout = new QVBoxLayout(body);
        auto* field = new QPushButton(QStringLiteral("Approve"));
        bodyLayout->addWidget(field, 0, Qt::AlignCenter);
        auto* holder = new QWidget;
        auto* holderLayout = new QVBoxLayout(holder);
        holderLayout->setContentsMargins(0, 0, 0, 0);
        auto* fab = new FloatingMultiActionsButton(
            { ActionData { .id = QStringLiteral("a"), .label = QStringLiteral("Add") },
                ActionData { .id = QStringLiteral("b"), .label = QStringLiteral("Block") } });
        holderLayout->addWidget(fab);
        auto* page = new ScaffoldFixed({ .body = body, .floatingActionButton = holder }, w.page());
        page->resize(w.page()->size());
        page->show();
        WidgetTestWindow::settle();
        QCOMPARE(reached(w.window(), field), field);

        fab->toggle();
        WidgetTestWindow::settle();
        QCOMPARE(reached(w.window(), field), fab);
        fab->toggle();
        WidgetTestWindow::settle();
        QCOMPARE(reached(w.window(), field), field);
    }
};

QTEST_MAIN(TestScaffoldFixed)
#include "test_scaffold_fixed.moc"
