/*
 * Compares PillLabel with a plain QLabel under an equivalent style sheet, pixel by pixel and in
 * size. For each row the test builds both labels with the same text, colours, radius, padding and
 * alignment, and shownIn paints them one after the other in the same setting. The styled label's
 * picture serves as the expected one, so no stored image is needed and the result follows the
 * fonts of the machine. The last test changes font and alignment after construction, to see that
 * nothing measured earlier is kept.
 */
#include "widgets/text/pill_label.h"

#include <QTest>

using namespace zentavo;

class TestPillLabel : public QObject {
    Q_OBJECT

private slots:
    void looksAndMeasuresAsAStyledLabelWould_data();
    void looksAndMeasuresAsAStyledLabelWould();
    void keepsItsRoomWhenTheAlignmentChanges();
};

namespace {

// The window's picture with the label at (10, 10) in its own size, on a grey that the corners
// show through. The window takes the label with it; its size is kept in `size`.
QImage shownIn(QLabel* label, QSize* size = nullptr)
{
    QWidget window;
    QPalette grey = window.palette();
    grey.setColor(QPalette::Window, QColor(0xF3F4F6));
    window.setPalette(grey);
    window.setAutoFillBackground(true);
    window.resize(320, 120);
    label->setParent(&window);
    // Measured after the move to its new parent, from which the label may inherit font and
    // palette.
    label->adjustSize();
    label->move(10, 10);
    if (size)
        *size = label->size();
    // Images in different formats do not compare equal, so both are brought to one format.
    return window.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

void TestPillLabel::looksAndMeasuresAsAStyledLabelWould_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QColor>("ink");
    QTest::addColumn<int>("radius");
    QTest::addColumn<QMargins>("padding");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("wrapped");
    const int plain = int(Qt::AlignLeft | Qt::AlignVCenter);
    QTest::newRow("an amount, aligned left") << "+5 tokens" << QColor(0x1E88E5) << QColor(Qt::white) << 10
                                             << QMargins(8, 2, 8, 2) << plain << false;
    // The fill has alpha 31 of 255, so the grey behind it shows through and the blending is
    // compared too.
    QTest::newRow("translucent ground")
        << "-3" << QColor(248, 41, 13, 31) << QColor(0xF8290D) << 8 << QMargins(8, 2, 8, 2) << plain << false;
    // A framed QLabel without a set indent keeps half the width of an "x" free at the side its
    // text is aligned to. Centred text has no such side.
    QTest::newRow("centred count: no room for the x")
        << "12" << QColor(0x3DACF2) << QColor(Qt::white) << 10 << QMargins(6, 1, 6, 1) << int(Qt::AlignCenter)
        << false;
    QTest::newRow("aligned right") << "Right" << QColor(0x3DACF2) << QColor(Qt::white) << 10
                                   << QMargins(6, 1, 6, 1) << int(Qt::AlignRight | Qt::AlignVCenter) << false;
    QTest::newRow("aligned to the top left")
        << "Top" << QColor(0x3DACF2) << QColor(Qt::white) << 4 << QMargins(6, 3, 6, 3)
        << int(Qt::AlignLeft | Qt::AlignTop) << false;
    // The invalid ink adds no colour rule to the style sheet, so the text keeps the palette's
    // colour.
    QTest::newRow("wrapped over lines") << "A private category with a long name" << QColor(255, 193, 7, 51)
                                        << QColor() << 4 << QMargins(4, 2, 4, 2) << plain << true;
    QTest::newRow("no padding: no frame") << "Correct!" << QColor(0x9CCB3B) << QColor(Qt::white) << 8
                                          << QMargins() << int(Qt::AlignCenter) << false;
}

// Every pixel, and the size it asks for, as the label under the style sheet it replaces.
void TestPillLabel::looksAndMeasuresAsAStyledLabelWould()
{
    QFETCH(QString, text);
    QFETCH(QColor, fill);
    QFETCH(QColor, ink);
    QFETCH(int, radius);
    QFETCH(QMargins, padding);
    QFETCH(int, alignment);
    QFETCH(bool, wrapped);
    auto* styled = new QLabel(text);
    styled->setAlignment(Qt::Alignment(alignment));
    styled->setWordWrap(wrapped);
    // QMargins lists left, top, right, bottom, while the style sheet wants top, right, bottom,
    // left. QMargins(4, 2, 4, 2) becomes "2px 4px 2px 4px". HexArgb puts alpha first, so the
    // translucent fill is written #1ff8290d.
    styled->setStyleSheet(
        QStringLiteral("background: %1; %2 border-radius: %3px; padding: %4px %5px %6px %7px;")
            .arg(fill.name(QColor::HexArgb),
                ink.isValid() ? QStringLiteral("color: %1;").arg(ink.name(QColor::HexArgb)) : QString())
            .arg(radius)
            .arg(padding.top())
            .arg(padding.right())
            .arg(padding.bottom())
            .arg(padding.left()));
    auto* pill = new PillLabel(text, { .fill = fill, .ink = ink, .radius = radius, .padding = padding });
    pill->setAlignment(Qt::Alignment(alignment));
    pill->setWordWrap(wrapped);
    QSize styledSize;
    QSize pillSize;
    const QImage expected = shownIn(styled, &styledSize);
    const QImage shown = shownIn(pill, &pillSize);
    // The sizes come first: a wrong size is easier to read in a failure than two differing
    // pictures.
    QCOMPARE(pillSize, styledSize);
    QCOMPARE(shown, expected);
}

// Set after the font grows or the text moves to the other side, the room follows the "x".
void TestPillLabel::keepsItsRoomWhenTheAlignmentChanges()
{
    auto* styled = new QLabel(QStringLiteral("Photo"));
    // "2px 6px" means 2 above and below and 6 at the sides, the same as the margins { 6, 2, 6, 2 }
    // of the pill.
    styled->setStyleSheet(QStringLiteral("background: white; border-radius: 6px; padding: 2px 6px;"));
    auto* pill = new PillLabel(
        QStringLiteral("Photo"), { .fill = Qt::white, .radius = 6, .padding = { 6, 2, 6, 2 } });
    // Both labels get this one font, so a difference can come only from how they use it.
    QFont large = pill->font();
    large.setPixelSize(30);
    for (QLabel* label : { static_cast<QLabel*>(styled), static_cast<QLabel*>(pill) })
        label->setFont(large);
    styled->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pill->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const QImage expected = shownIn(styled);
    QCOMPARE(shownIn(pill), expected);
}

QTEST_MAIN(TestPillLabel)
#include "test_pill_label.moc"
