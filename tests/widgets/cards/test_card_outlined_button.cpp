/*
 * Draws an outlined pill with a label and a count of 0, and checks its texts, the size of the
 * count and the colours of single pixels in the grabbed picture.
 */
#include "support/widgets/widget_test_window.h"
#include "widgets/cards/card_outlined_button.h"

#include <QImage>
#include <QLabel>
#include <QVBoxLayout>
#include <QtTest>

using namespace zentavo;
using zentavo::testing::WidgetTestWindow;

class TestCardOutlinedButton : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void thePillShowsTheCountInItsColour()
    {
        WidgetTestWindow w(QSize(400, 200));
        const QColor orange = QColor::fromRgba(0xFFF58F00);
        auto* pill = new CardOutlinedButton(orange, QColor::fromRgba(0xFF1F2A37), 0, QStringLiteral("To do"));
        auto* column = new QVBoxLayout(w.page());
        column->addWidget(pill);
        column->addStretch();
        WidgetTestWindow::settle();
        // The count carries the label and the count in its test id, even at 0.
        auto* count = w.find<QLabel>(QStringLiteral("tid_To do_0"));
        QVERIFY(count);
        QCOMPARE(count->text(), QStringLiteral("0"));
        QCOMPARE(count->size(), QSize(20, 20));
        QCOMPARE(pill->label()->text(), QStringLiteral("To do"));
        QCOMPARE(pill->label()->palette().color(QPalette::WindowText), QColor::fromRgba(0xFF1F2A37));
        QVERIFY(pill->label()->font().bold());

        const QImage drawn = pill->grab().toImage();
        // The circle in the pill's colour; the pill white under a tenth of it.
        const QPoint circleEdge = count->geometry().topLeft() + QPoint(3, 10);
        QCOMPARE(drawn.pixelColor(circleEdge).rgb(), orange.rgb());
        const QColor body = drawn.pixelColor(pill->label()->geometry().center().x(), 1);
        // White under a tenth of the orange (245, 143, 0) gives red 0.9 * 255 + 0.1 * 245 = 254
        // and blue 0.9 * 255 = 229.5; the ranges leave room for rounding.
        QVERIFY2(body.red() >= 250 && body.blue() > 220 && body.blue() < 245, qPrintable(body.name()));
    }
};

QTEST_MAIN(TestCardOutlinedButton)
#include "test_card_outlined_button.moc"
