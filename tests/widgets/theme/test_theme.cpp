#include "widgets/theme/theme.h"

#include <QTest>

using namespace zentavo;

Q_DECLARE_METATYPE(Theme::TextRole)

class TestTheme : public QObject {
    Q_OBJECT

private slots:
    void roleFont_data();
    void roleFont();
    void brandColoursAreOpaque();
    void packagedFaceIsTheOneDrawn_data();
    void packagedFaceIsTheOneDrawn();
};

void TestTheme::roleFont_data()
{
    QTest::addColumn<Theme::TextRole>("role");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("bold");
    using R = Theme::TextRole;
    QTest::newRow("display large") << R::displayLarge << 76 << false;
    QTest::newRow("display medium") << R::displayMedium << 60 << false;
    QTest::newRow("display small") << R::displaySmall << 48 << false;
    QTest::newRow("headline medium") << R::headlineMedium << 34 << true;
    QTest::newRow("headline small") << R::headlineSmall << 24 << true;
    QTest::newRow("title large") << R::titleLarge << 20 << true;
    QTest::newRow("title medium") << R::titleMedium << 16 << false;
    QTest::newRow("title small") << R::titleSmall << 14 << true;
    QTest::newRow("body large") << R::bodyLarge << 16 << false;
    QTest::newRow("body medium") << R::bodyMedium << 14 << false;
    QTest::newRow("body small") << R::bodySmall << 12 << false;
    QTest::newRow("label large") << R::labelLarge << 14 << true;
    QTest::newRow("label small") << R::labelSmall << 10 << false;
}

void TestTheme::roleFont()
{
    QFETCH(Theme::TextRole, role);
    QFETCH(int, size);
    QFETCH(bool, bold);
    const QFont font = baseTheme().font(role);
    QCOMPARE(font.pixelSize(), size);
    QCOMPARE(font.family(), bold ? Theme::boldFamily : Theme::regularFamily);
    QCOMPARE(font.weight() == QFont::Bold, bold);
}

void TestTheme::packagedFaceIsTheOneDrawn_data()
{
    QTest::addColumn<Theme::TextRole>("role");
    QTest::addColumn<QString>("style");
    QTest::newRow("light body") << Theme::TextRole::bodyMedium << "Regular";
    QTest::newRow("bold title") << Theme::TextRole::titleLarge << "Bold";
}

void TestTheme::packagedFaceIsTheOneDrawn()
{
    // The faces come from the installed fonts-quicksand package; without it the system would
    // silently draw a fallback face.
    QFETCH(Theme::TextRole, role);
    QFETCH(QString, style);
    const QFont font = baseTheme().font(role);
    const QFontInfo drawn(font);
    QCOMPARE(drawn.family(), font.family());
    QCOMPARE(drawn.styleName(), style);
}

void TestTheme::brandColoursAreOpaque()
{
    const Theme theme = baseTheme();
    const Theme::ColorScheme& scheme = theme.colorScheme();
    QCOMPARE(theme.primaryColor(), QColor(QStringLiteral("#008CEA")));
    QCOMPARE(scheme.onSurface, QColor(QStringLiteral("#1F2A37")));
    QCOMPARE(scheme.onBackground, QColor(QStringLiteral("#F3F4F6")));
    QCOMPARE(scheme.surfaceTint.alpha(), 0);
    for (const QColor& colour : { scheme.primary, scheme.onPrimary, scheme.secondary, scheme.onSecondary,
             scheme.error, scheme.onError, scheme.surface, scheme.onSurface, scheme.background,
             scheme.onBackground, theme.timePicker().dialBackground, theme.timePicker().dialHand })
        QCOMPARE(colour.alpha(), 255);
    QCOMPARE(theme.palette().color(QPalette::Highlight), scheme.primary);
}

QTEST_MAIN(TestTheme)
#include "test_theme.moc"
