/*
 * Draws a Divider and a hand-made QFrame line in the same offscreen column and requires the two
 * pictures to match pixel for pixel. Each data row holds two factories rather than widgets, since
 * inColumn destroys the widget it is given once the picture is taken.
 */
#include "widgets/layout/divider.h"

#include <QFrame>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

using namespace zentavo;

Q_DECLARE_METATYPE(std::function<QWidget*()>)

namespace {

// `line` between two white blocks in a column 120 px wide, drawn offscreen.
QImage inColumn(QWidget* line)
{
    // Adding to the layout makes the column the parent of `line` and both blocks, so they die with
    // it on return and the caller must not use `line` again.
    QWidget column;
    column.setStyleSheet(QStringLiteral("background:white;"));
    auto* layout = new QVBoxLayout(&column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    for (QWidget* each : { new QWidget, line, new QWidget }) {
        if (each != line)
            each->setFixedHeight(6);
        layout->addWidget(each);
    }
    // With the width fixed first, adjustSize settles the height: a 1 px band gives 6 + 4 + 1 + 4 +
    // 6 = 21 px.
    column.setFixedWidth(120);
    column.adjustSize();
    return column.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QFrame* framedLine(QRgb colour)
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    // A plain HLine is painted in the foreground colour, hence `color` here but `background` for
    // the band.
    line->setStyleSheet(QStringLiteral("color: %1;").arg(KitPalette::color(colour).name()));
    return line;
}

QFrame* filledBand(QRgb colour)
{
    auto* band = new QFrame;
    band->setFixedHeight(1);
    band->setStyleSheet(QStringLiteral("background:%1;").arg(KitPalette::color(colour).name()));
    return band;
}

} // namespace

class TestDivider : public QObject {
    Q_OBJECT

private slots:
    void looksAsTheHandDrawnLineItStandsFor_data();
    void looksAsTheHandDrawnLineItStandsFor();
};

void TestDivider::looksAsTheHandDrawnLineItStandsFor_data()
{
    QTest::addColumn<std::function<QWidget*()>>("handDrawn");
    QTest::addColumn<std::function<QWidget*()>>("divider");

    QTest::newRow("a 1 px band filled with the border colour")
        << std::function<QWidget*()>([] { return filledBand(KitPalette::border); })
        << std::function<QWidget*()>([] { return new Divider; });
    // QFrame hints a height of 3 px for an HLine and draws the line in the middle, so the divider
    // equal to it has a margin of 1.
    QTest::newRow("a framed line in the border colour")
        << std::function<QWidget*()>([] { return framedLine(KitPalette::border); })
        << std::function<QWidget*()>([] { return new Divider({ .margin = 1 }); });
    QTest::newRow("a framed line in the light border colour")
        << std::function<QWidget*()>([] { return framedLine(KitPalette::lightBorder); })
        << std::function<QWidget*()>(
               [] { return new Divider({ .colour = KitPalette::lightBorder, .margin = 1 }); });
}

void TestDivider::looksAsTheHandDrawnLineItStandsFor()
{
    QFETCH(std::function<QWidget*()>, handDrawn);
    QFETCH(std::function<QWidget*()>, divider);

    const QImage before = inColumn(handDrawn());
    const QImage after = inColumn(divider());
    QCOMPARE(after.size(), before.size());
    QCOMPARE(after, before);
}

QTEST_MAIN(TestDivider)
#include "test_divider.moc"
