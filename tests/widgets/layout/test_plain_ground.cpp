/*
 * Compares a PlainGround with a widget whose background comes from a style sheet, pixel by pixel.
 * The lambda puts either one into an equal grey window with a label inside and returns the
 * picture, so a difference can come just from how the ground is painted.
 */
#include "widgets/layout/plain_ground.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

using namespace zentavo;

class TestPlainGround : public QObject {
    Q_OBJECT

private slots:
    void paintsAsAStyledGroundWould_data();
    void paintsAsAStyledGroundWould();
};

void TestPlainGround::paintsAsAStyledGroundWould_data()
{
    QTest::addColumn<QColor>("fill");
    QTest::newRow("white") << QColor(Qt::white);
    QTest::newRow("translucent amber") << QColor(255, 193, 7, 51);
}

// Every pixel, the edges too, as a ground set by a style sheet on the widget: no half-tone
// outer row.
void TestPlainGround::paintsAsAStyledGroundWould()
{
    QFETCH(QColor, fill);
    const auto shown = [](QWidget* ground) {
        QWidget window;
        QPalette grey = window.palette();
        grey.setColor(QPalette::Window, QColor(0xF3F4F6));
        window.setPalette(grey);
        window.setAutoFillBackground(true);
        window.resize(120, 60);
        // The local window takes over the ground and destroys it on return, so the widgets made
        // below need no delete.
        ground->setParent(&window);
        // Leaves a grey frame of 10 px, against which a half-toned outer row would show.
        ground->setGeometry(10, 10, 100, 40);
        auto* column = new QVBoxLayout(ground);
        column->addWidget(new QLabel(QStringLiteral("x"), ground));
        return window.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    };
    auto* styled = new QWidget;
    styled->setObjectName(QStringLiteral("styled"));
    styled->setAttribute(Qt::WA_StyledBackground);
    styled->setStyleSheet(QStringLiteral("#styled{background:%1;}").arg(fill.name(QColor::HexArgb)));
    QCOMPARE(shown(new PlainGround(fill)), shown(styled));
}

QTEST_MAIN(TestPlainGround)
#include "test_plain_ground.moc"
