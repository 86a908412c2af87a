#include "widgets/buttons/flat_tool_button.h"
#include "widgets/theme/kit_ink.h"

#include <QPainter>
#include <QPixmap>
#include <QTest>

using namespace zentavo;

Q_DECLARE_METATYPE(Qt::ToolButtonStyle)

class TestFlatToolButton : public QObject {
    Q_OBJECT

private slots:
    void looksAndMeasuresAsABorderlessStyledButtonWould_data();
    void looksAndMeasuresAsABorderlessStyledButtonWould();
};

namespace {

// The window's picture with the button at (10, 10) in its own size, on a dark blue, after the
// pointer came over it and pressed it if `touched`.
QImage shownIn(QToolButton* button, bool touched)
{
    QWidget window;
    QPalette blue = window.palette();
    blue.setColor(QPalette::Window, QColor(0x1E4395));
    window.setPalette(blue);
    window.setAutoFillBackground(true);
    window.resize(240, 60);
    button->setParent(&window);
    button->adjustSize();
    button->move(10, 10);
    window.show();
    if (touched) {
        button->setAttribute(Qt::WA_UnderMouse);
        button->setDown(true);
        button->setFocus(Qt::TabFocusReason);
    }
    return window.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

void TestFlatToolButton::looksAndMeasuresAsABorderlessStyledButtonWould_data()
{
    QTest::addColumn<Qt::ToolButtonStyle>("style");
    QTest::addColumn<bool>("touched");
    QTest::newRow("text") << Qt::ToolButtonTextOnly << false;
    QTest::newRow("text beside the icon") << Qt::ToolButtonTextBesideIcon << false;
    QTest::newRow("text under the icon") << Qt::ToolButtonTextUnderIcon << false;
    QTest::newRow("icon") << Qt::ToolButtonIconOnly << false;
    QTest::newRow("hovered, pressed and focused") << Qt::ToolButtonTextBesideIcon << true;
}

// Every pixel, and the size it asks for, as the tool button under the style sheet it replaces.
void TestFlatToolButton::looksAndMeasuresAsABorderlessStyledButtonWould()
{
    QFETCH(Qt::ToolButtonStyle, style);
    QFETCH(bool, touched);
    QPixmap glyph(16, 16);
    glyph.fill(Qt::transparent);
    {
        QPainter painter(&glyph);
        painter.setBrush(Qt::white);
        painter.drawEllipse(2, 2, 12, 12);
    }
    auto* styled = new QToolButton;
    styled->setAutoRaise(true);
    styled->setStyleSheet(QStringLiteral("QToolButton { color: white; border: none; }"));
    auto* flat = new FlatToolButton;
    KitInk::apply(flat, Qt::white);
    for (QToolButton* button : { styled, static_cast<QToolButton*>(flat) }) {
        button->setText(QStringLiteral("Change user"));
        button->setIcon(QIcon(glyph));
        button->setToolButtonStyle(style);
    }
    QCOMPARE(flat->sizeHint(), styled->sizeHint());
    const QImage expected = shownIn(styled, touched);
    QCOMPARE(shownIn(flat, touched), expected);
}

QTEST_MAIN(TestFlatToolButton)
#include "test_flat_tool_button.moc"
