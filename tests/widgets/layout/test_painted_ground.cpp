/*
 * Compares grounds painted through PaintedGround::under() with those Qt draws from a style sheet,
 * pixel by pixel. Each test makes one styled and one painted widget, puts both through shownIn()
 * and compares the two pictures. A data row describes its case twice, as arguments for the painted
 * widget and as text for the sheet, so the two descriptions have to be changed together.
 */
#include "widgets/layout/painted_ground.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

using namespace zentavo;

// Lets the enum be a column type in the data tables below; it has to stand before the first
// addColumn() that uses it.
Q_DECLARE_METATYPE(PaintedGround::Rounded)

class TestPaintedGround : public QObject {
    Q_OBJECT

private slots:
    void paintsAsAStyledRoundedGroundWould_data();
    void paintsAsAStyledRoundedGroundWould();
    void paintsAnEdgeLineAsAStyledBorderWould_data();
    void paintsAnEdgeLineAsAStyledBorderWould();
};

namespace {

// The window's picture with the ground at (10, 10) of the size, a label laid out inside it.
QImage shownIn(QWidget* ground, QSize size)
{
    // A local window that becomes the ground's parent, so the ground is destroyed with it on
    // return. Callers must not touch the widget they passed in afterwards.
    QWidget window;
    QPalette grey = window.palette();
    grey.setColor(QPalette::Window, QColor(0xF3F4F6));
    window.setPalette(grey);
    window.setAutoFillBackground(true);
    // Leaves 10 px of grey on each side: a ground of 200 by 120 lies in a window of 220 by 140.
    // Cut corners and translucent fills then show the grey through.
    window.resize(size + QSize(20, 20));
    ground->setParent(&window);
    ground->setGeometry(QRect(QPoint(10, 10), size));
    auto* column = new QVBoxLayout(ground);
    column->setContentsMargins(0, 0, 0, 0);
    // At the bottom with no margins, the label would move if a ground or its edge line changed the
    // room left for the contents.
    column->addWidget(new QLabel(QStringLiteral("x"), ground), 0, Qt::AlignBottom);
    // One common format for both pictures, since QImage's comparison also takes the format into
    // account.
    return window.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

void TestPaintedGround::paintsAsAStyledRoundedGroundWould_data()
{
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<int>("radius");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<PaintedGround::Rounded>("rounded");
    QTest::addColumn<QString>("corners");
    // The %1 is the radius, filled in by the test; arg() replaces each place where the marker
    // occurs, so the two-corner texts need just one value.
    const QString all = QStringLiteral("border-radius:%1px;");
    const QString bottom = QStringLiteral("border-bottom-left-radius:%1px;border-bottom-right-radius:%1px;");
    const QString top = QStringLiteral("border-top-left-radius:%1px;border-top-right-radius:%1px;");
    QTest::newRow("white card") << QColor(Qt::white) << 16 << QSize(200, 120) << PaintedGround::Rounded::all
                                << all;
    QTest::newRow("translucent, small radius")
        << QColor(255, 193, 7, 51) << 6 << QSize(90, 30) << PaintedGround::Rounded::all << all;
    // Half of 30 is 15, less than the radius of 24, and the expected ground then has square
    // corners instead of a radius cut down to 15.
    QTest::newRow("radius beyond half the height: square, as the sheet drew it")
        << QColor(0x1E88E5) << 24 << QSize(120, 30) << PaintedGround::Rounded::all << all;
    QTest::newRow("rounded at the bottom only")
        << QColor(0xEEF2FF) << 16 << QSize(200, 80) << PaintedGround::Rounded::bottomOnly << bottom;
    QColor fraction(0x008CEA);
    // A tenth falls between two steps of an eight-bit alpha (25.5 of 255), while the sheet's
    // colour text holds whole steps. The painted ground has to end up on the same step as the
    // text.
    fraction.setAlphaF(0.1f);
    QTest::newRow("a colour made from a fraction, as the sheet names it")
        << fraction << 26 << QSize(300, 64) << PaintedGround::Rounded::topOnly << top;
    QTest::newRow("rounded at the top only, translucent")
        << QColor(30, 136, 229, 31) << 26 << QSize(300, 64) << PaintedGround::Rounded::topOnly << top;
    // Two corners of 12 px need 24 px, more than the width of 20.
    QTest::newRow("rounded at the top only, narrower than its corners")
        << QColor(Qt::white) << 12 << QSize(20, 40) << PaintedGround::Rounded::topOnly << top;
}

// Every pixel, the corners too, as the ground a style sheet on the widget painted.
void TestPaintedGround::paintsAsAStyledRoundedGroundWould()
{
    QFETCH(QColor, fill);
    QFETCH(int, radius);
    QFETCH(QSize, size);
    QFETCH(PaintedGround::Rounded, rounded);
    QFETCH(QString, corners);
    auto* styled = new QWidget;
    // The sheet selects by this name, so the rule does not reach the label that shownIn() puts
    // inside.
    styled->setObjectName(QStringLiteral("styled"));
    styled->setAttribute(Qt::WA_StyledBackground);
    styled->setStyleSheet(
        QStringLiteral("#styled{background:%1;%2}").arg(fill.name(QColor::HexArgb), corners.arg(radius)));
    auto* painted = new QWidget;
    // Called while the widget has neither parent nor layout; shownIn() adds both later, so the
    // ground must follow the widget's later size.
    PaintedGround::under(painted, fill, radius, rounded);
    QCOMPARE(shownIn(painted, size), shownIn(styled, size));
}

void TestPaintedGround::paintsAnEdgeLineAsAStyledBorderWould_data()
{
    QTest::addColumn<Qt::Edge>("edge");
    QTest::addColumn<QString>("side");
    QTest::newRow("bottom") << Qt::BottomEdge << "bottom";
    QTest::newRow("top") << Qt::TopEdge << "top";
    QTest::newRow("left") << Qt::LeftEdge << "left";
}

// The line on its edge, under the contents laid out as before (a label at the bottom edge),
// as with "border-<side>: 1px solid" on the widget's sheet.
void TestPaintedGround::paintsAnEdgeLineAsAStyledBorderWould()
{
    QFETCH(Qt::Edge, edge);
    QFETCH(QString, side);
    const QColor line(0xD1D5DB);
    auto* styled = new QWidget;
    styled->setObjectName(QStringLiteral("styled"));
    styled->setAttribute(Qt::WA_StyledBackground);
    styled->setStyleSheet(
        QStringLiteral("#styled{background:white;border-%1:1px solid %2;}").arg(side, line.name()));
    auto* painted = new QWidget;
    // A radius of 0 gives a plain rectangle, so the line is the one thing added to the fill.
    PaintedGround::under(painted, Qt::white, 0)->setEdgeLine(line, edge);
    QCOMPARE(shownIn(painted, QSize(160, 40)), shownIn(styled, QSize(160, 40)));
}

QTEST_MAIN(TestPaintedGround)
#include "test_painted_ground.moc"
