#include "support/foundation/fake_clock.h"
#include "support/widgets/widget_test_window.h"
#include "widgets/layout/ui_extension.h"
#include "widgets/overlay/tool_tip_bubble.h"
#include "widgets/text/advanced_tooltip.h"
#include "widgets/text/help_icon.h"

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QTextDocument>
#include <QtTest>

using namespace zentavo;
using zentavo::testing::WidgetTestWindow;

namespace {

// What the pointer resting over `widget` asks for.
void hover(QWidget* widget)
{
    const QPoint inside = widget->rect().center();
    QHelpEvent help(QEvent::ToolTip, inside, widget->mapToGlobal(inside));
    QApplication::sendEvent(widget, &help);
}

// The bubble as it is drawn: its dark ground and light letters.
struct Drawn {
    int dark = 0;
    int light = 0;
};
Drawn drawn(ToolTipBubble* bubble)
{
    const QImage image = bubble->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    Drawn counted;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            if (colour.alpha() < 250)
                continue;
            if (colour.lightness() < 60)
                ++counted.dark;
            else if (colour.lightness() > 200)
                ++counted.light;
        }
    }
    return counted;
}

} // namespace

class TestToolTipBubble : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The help icon of a field, on a panel whose own style sheet clears backgrounds and paints
    // text white: its tooltip is the kit's bubble, dark with light letters, whether the pointer
    // rests on it or a tap opens it.
    void aHelpIconShowsItsTextOnAnyGround_data()
    {
        QTest::addColumn<bool>("tapped");
        QTest::newRow("hovered") << false;
        QTest::newRow("tapped") << true;
    }
    void aHelpIconShowsItsTextOnAnyGround()
    {
        QFETCH(bool, tapped);
        FakeClock clock;
        WidgetTestWindow w;
        auto* panel = new QWidget(w.page());
        panel->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
        panel->setGeometry(20, 20, 200, 60);
        const QString message = QStringLiteral("The PIN that lets a parent quit the program on this PC.");
        AdvancedTooltip* help = makeHelpIcon(message, panel);
        help->move(10, 10);
        panel->show();
        WidgetTestWindow::settle();
        if (tapped)
            WidgetTestWindow::click(help);
        else
            hover(help);
        WidgetTestWindow::settle();
        ToolTipBubble* bubble = ToolTipBubble::shownIn(w.window());
        QVERIFY(bubble);
        QVERIFY(bubble->findChild<QTextDocument*>());
        QCOMPARE(bubble->findChild<QTextDocument*>()->toPlainText(), message);
        const Drawn looks = drawn(bubble);
        QVERIFY2(looks.dark > looks.light && looks.light > 20,
            qPrintable(QStringLiteral("dark %1, light %2").arg(looks.dark).arg(looks.light)));
        // A press anywhere in the window puts it away.
        WidgetTestWindow::click(w.page(), QPoint(400, 400));
        QVERIFY(!ToolTipBubble::shownIn(w.window()));
    }

    // A widget near the window's edge gets its bubble inside the window; a name a person typed
    // is shown as it was typed, markup and all.
    void theBubbleStaysInTheWindowAndShowsTypedTextAsText_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::newRow("top left") << QPoint(0, 0);
        QTest::newRow("right edge") << QPoint(780, 300);
        QTest::newRow("bottom right") << QPoint(780, 580);
    }
    void theBubbleStaysInTheWindowAndShowsTypedTextAsText()
    {
        QFETCH(QPoint, at);
        FakeClock clock;
        WidgetTestWindow w;
        auto* name = new QLabel(QStringLiteral("M"), w.page());
        name->setGeometry(QRect(at, QSize(20, 20)));
        const QString typed
            = QStringLiteral("<b>Mia</b> & \"Sam\" — a name long enough to wrap in its bubble");
        name->setToolTip(typed);
        name->show();
        WidgetTestWindow::settle();
        hover(name);
        ToolTipBubble* bubble = ToolTipBubble::shownIn(w.window());
        QVERIFY(bubble);
        QCOMPARE(bubble->findChild<QTextDocument*>()->toPlainText(), typed);
        QVERIFY2(w.window()->rect().contains(bubble->geometry()),
            qPrintable(QStringLiteral("%1, %2 %3x%4")
                           .arg(bubble->x())
                           .arg(bubble->y())
                           .arg(bubble->width())
                           .arg(bubble->height())));
        QVERIFY(bubble->width() <= ToolTipBubble::maxTextWidth + 16);
    }

    // A kit tooltip of rich text is shown as such; the bubble goes after its time and when its
    // widget goes.
    void aSimpleTooltipIsRichAndTheBubbleGoesInTime()
    {
        FakeClock clock;
        WidgetTestWindow w;
        auto* label = new QLabel(QStringLiteral("?"), w.page());
        UIExtension::wrapSimpleTooltip(label, QStringLiteral("Tokens **buy** time"));
        label->show();
        WidgetTestWindow::settle();
        hover(label);
        ToolTipBubble* bubble = ToolTipBubble::shownIn(w.window());
        QVERIFY(bubble);
        QCOMPARE(bubble->findChild<QTextDocument*>()->toPlainText(), QStringLiteral("Tokens buy time"));
        clock.advance(10'001);
        WidgetTestWindow::settle();
        QVERIFY(!ToolTipBubble::shownIn(w.window()));

        hover(label);
        QVERIFY(ToolTipBubble::shownIn(w.window()));
        delete label;
        QVERIFY(!ToolTipBubble::shownIn(w.window()));
    }
};

QTEST_MAIN(TestToolTipBubble)
#include "test_tool_tip_bubble.moc"
