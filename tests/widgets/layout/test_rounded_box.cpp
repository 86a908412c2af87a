/*
 * Compares a RoundedBox with a reference drawn by smoothBox(), which fills and strokes one
 * antialiased path. Both are drawn on white at the same size; the test then looks for the largest
 * difference in a colour channel and allows a small one. The data rows vary size, fill, border,
 * radius and square bottom corners.
 */
#include "widgets/layout/rounded_box.h"

#include <QPainter>
#include <QPainterPath>
#include <QTest>

#include <algorithm>
#include <optional>

using namespace zentavo;

// Makes the optional colour usable as a data column; an empty one stands for a box without a
// border.
Q_DECLARE_METATYPE(std::optional<QColor>)

namespace {

// The box as one smooth fill and stroke of its outline, on white.
QImage smoothBox(
    QSize size, const QColor& fill, const std::optional<QColor>& border, double radius, bool squareBottom)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moves the outline in by half a pixel, so a pen 1 px wide covers whole pixels along the edge.
    // A size of 80 by 24 gives an outline of 79 by 23, from 0.5 to 79.5 across.
    const QRectF box = QRectF(QRect(QPoint(), size)).adjusted(0.5, 0.5, -0.5, -0.5);
    // A radius larger than fits is cut to half the shorter side: 100 on the 79 by 23 outline
    // becomes 11.5, which makes the ends half circles.
    const double r = std::min(radius, std::min(box.width(), box.height()) / 2);
    QPainterPath shape;
    if (squareBottom) {
        shape.moveTo(box.bottomLeft());
        shape.lineTo(box.left(), box.top() + r);
        // Angles count anticlockwise from the right, so 180 with a sweep of -90 runs from the left
        // side up to the top. The next arc goes on from 90 to 0, and closing the path draws the
        // bottom line.
        shape.arcTo(QRectF(box.left(), box.top(), 2 * r, 2 * r), 180, -90);
        shape.lineTo(box.right() - r, box.top());
        shape.arcTo(QRectF(box.right() - 2 * r, box.top(), 2 * r, 2 * r), 90, -90);
        shape.lineTo(box.bottomRight());
        shape.closeSubpath();
    } else {
        shape.addRoundedRect(box, r, r);
    }
    painter.fillPath(shape, fill);
    // Without a border the fill still ends half a pixel inside the image, so its outermost pixels
    // are partly covered.
    if (border) {
        painter.setPen(QPen(*border, 1));
        painter.drawPath(shape);
    }
    return image;
}

} // namespace

class TestRoundedBox : public QObject {
    Q_OBJECT

private slots:
    void looksAsASmoothOutlineWould_data();
    void looksAsASmoothOutlineWould();
};

void TestRoundedBox::looksAsASmoothOutlineWould_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<std::optional<QColor>>("border");
    QTest::addColumn<double>("radius");
    QTest::addColumn<bool>("squareBottom");
    QTest::newRow("panel with a border")
        << QSize(300, 200) << QColor(Qt::white) << std::optional(QColor(0xE5E7EB)) << 24.0 << false;
    QTest::newRow("bordered, top corners only")
        << QSize(400, 120) << QColor(Qt::white) << std::optional(QColor(0xE5E7EB)) << 12.0 << true;
    QTest::newRow("translucent, top corners only")
        << QSize(300, 200) << QColor(255, 0, 0, 128) << std::optional<QColor>() << 12.0 << true;
    QTest::newRow("pill") << QSize(80, 24) << QColor(0, 100, 200) << std::optional<QColor>() << 100.0
                          << false;
    // The outline is 80 by 24, so the radius of 12.5 is cut to 12.
    QTest::newRow("odd size, half-pixel radius")
        << QSize(81, 25) << QColor(0, 100, 200, 90) << std::optional(QColor(10, 20, 30)) << 12.5 << false;
    QTest::newRow("square corners, translucent border")
        << QSize(40, 40) << QColor(Qt::green) << std::optional(QColor(0, 0, 0, 100)) << 0.0 << false;
    // The outline is 6 by 8, so a radius of 3 just fits and the two top arcs meet with no straight
    // run between them.
    QTest::newRow("tiny") << QSize(7, 9) << QColor(Qt::blue) << std::optional(QColor(Qt::black)) << 3.0
                          << true;
}

void TestRoundedBox::looksAsASmoothOutlineWould()
{
    QFETCH(QSize, size);
    QFETCH(QColor, fill);
    QFETCH(std::optional<QColor>, border);
    QFETCH(double, radius);
    QFETCH(bool, squareBottom);
    QWidget ground;
    QPalette white = ground.palette();
    // The same white as under the reference, since translucent fills and smoothed edges mix with
    // what lies beneath.
    white.setColor(QPalette::Window, Qt::white);
    ground.setPalette(white);
    ground.setAutoFillBackground(true);
    ground.resize(size);
    auto* box = new RoundedBox(fill, border, radius, &ground);
    // Set before the picture is taken, to match the flag given to smoothBox().
    box->setSquareBottom(squareBottom);
    box->resize(size);
    const QImage shown = ground.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage wanted = smoothBox(size, fill, border, radius, squareBottom);
    int worst = 0;
    QPoint at;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const QColor a = shown.pixelColor(x, y);
            const QColor b = wanted.pixelColor(x, y);
            // The largest of the three channel differences counts: (250, 0, 0) against (245, 2, 0)
            // is 5 off. Alpha is left out, as both pictures lie on opaque white.
            const int off = std::max({ std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                std::abs(a.blue() - b.blue()) });
            // Keeps the first pixel with the largest difference, so the failure message can say
            // where to look.
            if (off > worst) {
                worst = off;
                at = QPoint(x, y);
            }
        }
    }
    // A few levels where a corner's arc meets a straight run of the border, which the smooth
    // outline covers a little differently; a misplaced edge or corner is off by far more.
    QVERIFY2(worst <= 8,
        qPrintable(QStringLiteral("%1 levels off at (%2, %3)").arg(worst).arg(at.x()).arg(at.y())));
}

QTEST_MAIN(TestRoundedBox)
#include "test_rounded_box.moc"
