#include "foundation/language_state.h"
#include "widgets/badges/status_badge.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/dialogs/basic_dialog_headless.h"
#include "widgets/dialogs/dialog_title_row.h"
#include "widgets/overlay/dismissible_toast.h"
#include "widgets/theme/get_started_styles.h"
#include "widgets/theme/kit_scroll_style.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QGlyphRun>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QRawFont>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextLayout>
#include <QVBoxLayout>

#include <functional>
#include <memory>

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
    void japaneseAndEmojiAreDrawnInTheirOwnFaces_data();
    void arrowsAreDrawnInTheirOwnFaceAsTheCjkFaceDrawsThem_data();
    void arrowsAreDrawnInTheirOwnFaceAsTheCjkFaceDrawsThem();
    void japaneseAndEmojiAreDrawnInTheirOwnFaces();
    void cyrillicIsDrawnInTheFaceChosenForIt_data();
    void cyrillicIsDrawnInTheFaceChosenForIt();
    void kitTextsAreDrawnInTheirOwnFaces_data();
    void kitTextsAreDrawnInTheirOwnFaces();
    void everyScrollBarOfTheApplicationIsThin_data();
    void everyScrollBarOfTheApplicationIsThin();
    void aSeeThroughAreaShowsTheGroundUnderIt();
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

void TestTheme::japaneseAndEmojiAreDrawnInTheirOwnFaces_data()
{
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("face");
    const QString japanese = QStringLiteral("こんにちは、日本語");
    const QString emoji = QStringLiteral("\U0001F600\U0001F3C6");
    QTest::newRow("Japanese, regular") << false << japanese << "Noto Sans CJK JP";
    QTest::newRow("Japanese, bold") << true << japanese << "Noto Sans CJK JP";
    QTest::newRow("emoji, regular") << false << emoji << "Noto Color Emoji";
    QTest::newRow("emoji, bold") << true << emoji << "Noto Color Emoji";
}

void TestTheme::japaneseAndEmojiAreDrawnInTheirOwnFaces()
{
    // The brand's face has neither; each glyph comes from the fallback made for it, not from
    // whatever the platform would pick (a Chinese face's forms, or boxes).
    QFETCH(bool, bold);
    QFETCH(QString, text);
    QFETCH(QString, face);
    Theme::installFallbackFamilies();
    const QFont font = bold ? Theme::boldFont(16) : Theme::regularFont(16);
    QTextLayout layout(QStringLiteral("Mia ") + text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList faces;
    for (const QGlyphRun& run : layout.glyphRuns())
        faces.append(run.rawFont().familyName());
    QVERIFY2(faces.contains(face), qPrintable(faces.join(QStringLiteral(", "))));
    for (const QString& drawn : faces) {
        QVERIFY2(drawn == face || drawn.startsWith(QStringLiteral("Quicksand")),
            qPrintable(faces.join(QStringLiteral(", "))));
    }
}

void TestTheme::arrowsAreDrawnInTheirOwnFaceAsTheCjkFaceDrawsThem_data()
{
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("arrow");
    // The sort buttons' arrows of a table header, in each cut.
    for (const bool bold : { false, true }) {
        for (const char* arrow : { "↑", "↓", "↕" }) {
            QTest::addRow("%s, %s", arrow, bold ? "bold" : "regular") << bold << QString::fromUtf8(arrow);
        }
    }
}

void TestTheme::arrowsAreDrawnInTheirOwnFaceAsTheCjkFaceDrawsThem()
{
    // The brand's face has no arrow. They come from the program's own face, not from the CJK
    // face (whose file and font engine would stay loaded, some megabytes, after the first table),
    // and are the CJK face's glyphs, pixel for pixel, with its advance.
    QFETCH(bool, bold);
    QFETCH(QString, arrow);
    Theme::installFallbackFamilies();
    QFont font = bold ? Theme::boldFont(14) : Theme::regularFont(14);
    QTextLayout layout(arrow, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    QCOMPARE(runs.size(), 1);
    const QRawFont drawn = runs.first().rawFont();
    QCOMPARE(drawn.familyName(), Theme::arrowsFamily);
    QCOMPARE(drawn.weight() >= QFont::Bold, bold);

    QFont cjk(QStringLiteral("Noto Sans CJK JP"));
    cjk.setStyleStrategy(QFont::NoFontMerging);
    cjk.setPixelSize(14);
    cjk.setWeight(bold ? QFont::Bold : QFont::Light);
    const QRawFont reference = QRawFont::fromFont(cjk);
    if (reference.familyName() != cjk.family())
        QSKIP("The CJK face is not installed");
    const quint32 glyph = drawn.glyphIndexesForString(arrow).value(0);
    const quint32 referenceGlyph = reference.glyphIndexesForString(arrow).value(0);
    QCOMPARE(drawn.advancesForGlyphIndexes({ glyph }), reference.advancesForGlyphIndexes({ referenceGlyph }));
    QCOMPARE(drawn.ascent(), reference.ascent());
    QCOMPARE(drawn.descent(), reference.descent());
    QCOMPARE(drawn.alphaMapForGlyph(glyph), reference.alphaMapForGlyph(referenceGlyph));
    QCOMPARE(drawn.pathForGlyph(glyph), reference.pathForGlyph(referenceGlyph));
}

void TestTheme::cyrillicIsDrawnInTheFaceChosenForIt_data()
{
    QTest::addColumn<LangEnum>("language");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("text");
    // The faces the glyphs are drawn in.
    QTest::addColumn<QStringList>("faces");
    const QString ukrainian = QStringLiteral("Мія: 5 хвилин гри, «Mia»!");
    QTest::newRow("a Ukrainian line, regular")
        << LangEnum::UK << false << ukrainian << QStringList { "Roboto" };
    QTest::newRow("a Ukrainian line, bold") << LangEnum::UK << true << ukrainian << QStringList { "Roboto" };
    QTest::newRow("a Cyrillic name in English")
        << LangEnum::EN << false << QStringLiteral("Mia and Олена") << QStringList { "Quicksand", "Roboto" };
}

void TestTheme::cyrillicIsDrawnInTheFaceChosenForIt()
{
    // The brand's face has no Cyrillic letter: a Ukrainian line is drawn in one face, letters,
    // digits and Latin name alike, and a Cyrillic name elsewhere in that face's letters rather
    // than the CJK face's wider ones.
    QFETCH(LangEnum, language);
    QFETCH(bool, bold);
    QFETCH(QString, text);
    QFETCH(QStringList, faces);
    Theme::installFallbackFamilies();
    const LangEnum before = LanguageState::selectedAppLocale();
    LanguageState::setSelectedAppLocale(language);
    const QFont font = bold ? Theme::boldFont(16) : Theme::regularFont(16);
    LanguageState::setSelectedAppLocale(before);
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    // The faces drawn in, in any order (the layout's runs come grouped by face).
    QStringList drawn;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        // The family without its cut ("Roboto Light", "Quicksand Light").
        const QString family = run.rawFont().familyName().section(QLatin1Char(' '), 0, 0);
        if (!drawn.contains(family))
            drawn.append(family);
    }
    drawn.sort();
    faces.sort();
    QCOMPARE(drawn, faces);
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

namespace {

enum class KitText { toast, badge, dialogTitle, headlessTitle, providerButton };

// The widget that draws the text, inside `owner`.
QWidget* kitText(KitText kind, std::unique_ptr<QWidget>& owner)
{
    switch (kind) {
    case KitText::toast:
        owner = std::make_unique<DismissibleToast>(
            QStringLiteral("Saved"), nullptr, ToastType::SUCCESS, std::function<void()> {}, false);
        return owner->findChild<QLabel*>(QStringLiteral("toast_text"));
    case KitText::badge:
        owner = std::make_unique<StatusBadge>(StatusBadge::Params { .text = QStringLiteral("2 members") });
        return owner.get();
    case KitText::dialogTitle:
        owner = std::make_unique<DialogTitleRow>(DialogTitleRow::Params { .title = QStringLiteral("Title") });
        return static_cast<DialogTitleRow*>(owner.get())->titleLabel();
    case KitText::headlessTitle:
        owner = std::make_unique<BasicDialogHeadless>(
            BasicDialogHeadless::Params { .title = QStringLiteral("Title"), .child = new QWidget });
        return owner->findChild<QLabel*>(QStringLiteral("dialog_title"));
    case KitText::providerButton: {
        owner = std::make_unique<ProgressButton>(GetStartedStyles::providerButton(
            QStringLiteral("google"), QStringLiteral("Continue with Google"), QString(), 40));
        return owner.get();
    }
    }
    return nullptr;
}

} // namespace

Q_DECLARE_METATYPE(KitText)

void TestTheme::kitTextsAreDrawnInTheirOwnFaces_data()
{
    // A face that is not installed falls back to the system's (DejaVu): each kit text names a
    // face that is there. The provider buttons keep the provider's face.
    QTest::addColumn<KitText>("kind");
    QTest::addColumn<QString>("family");
    QTest::newRow("toast") << KitText::toast << Theme::boldFamily;
    QTest::newRow("status badge") << KitText::badge << Theme::boldFamily;
    QTest::newRow("dialog title") << KitText::dialogTitle << Theme::boldFamily;
    QTest::newRow("title of the headless dialog") << KitText::headlessTitle << Theme::boldFamily;
    QTest::newRow("provider button") << KitText::providerButton << QStringLiteral("Roboto");
}

void TestTheme::kitTextsAreDrawnInTheirOwnFaces()
{
    QFETCH(KitText, kind);
    QFETCH(QString, family);
    std::unique_ptr<QWidget> owner;
    QWidget* text = kitText(kind, owner);
    QVERIFY(text);
    text->ensurePolished();
    QCOMPARE(QFontInfo(text->font()).family(), family);
}

void TestTheme::everyScrollBarOfTheApplicationIsThin_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("scroll area") << 0;
    QTest::newRow("list") << 1;
    QTest::newRow("text box") << 2;
}

void TestTheme::everyScrollBarOfTheApplicationIsThin()
{
    // What the program does at start: the bars of areas no screen styled are the kit's 6 px
    // bar, not the platform's; an area styled for a dark ground keeps its handle; a palette a
    // screen sets on a container still reaches the container's children.
    QFETCH(int, kind);
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    KitScrollStyle::applyToApplication(application);
    KitScrollStyle::applyToApplication(application);
    QWidget page;
    QPalette inked = page.palette();
    inked.setColor(QPalette::WindowText, Qt::white);
    page.setPalette(inked);
    auto* column = new QVBoxLayout(&page);
    QAbstractScrollArea* area = nullptr;
    if (kind == 0)
        area = new QScrollArea;
    else if (kind == 1)
        area = new QListView;
    else
        area = new QPlainTextEdit(QStringLiteral("many\nlines").repeated(200));
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    column->addWidget(area);
    auto* dark = new QScrollArea;
    KitScrollStyle::apply(dark, Qt::transparent, KitScrollStyle::onDarkHandle());
    dark->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    column->addWidget(dark);
    auto* label = new QLabel(QStringLiteral("ink"));
    column->addWidget(label);
    page.resize(200, 300);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    KitScrollStyle::removeFromApplication(application);
    QCOMPARE(area->verticalScrollBar()->width(), 6);
    QVERIFY(area->verticalScrollBar()->styleSheet().contains(QStringLiteral("QScrollBar")));
    QVERIFY(dark->verticalScrollBar()->styleSheet().isEmpty());
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::white));
}

// Inside the area's top left corner, above and beside the chips' text.
constexpr int areaCorner = 14;

// Chips in a scroll area over a grey ground: the grey shows between them, as under the sheet
// that made the area and what it scrolls transparent.
void TestTheme::aSeeThroughAreaShowsTheGroundUnderIt()
{
    const auto shown = [](const std::function<void(QScrollArea*)>& clear) {
        QWidget window;
        QPalette grey = window.palette();
        grey.setColor(QPalette::Window, QColor(0xF3F4F6));
        window.setPalette(grey);
        window.setAutoFillBackground(true);
        window.resize(240, 80);
        auto* column = new QVBoxLayout(&window);
        auto* area = new QScrollArea;
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(true);
        // A ground of its own that must not show.
        QPalette red = area->palette();
        red.setColor(QPalette::Window, Qt::red);
        area->setPalette(red);
        auto* chips = new QWidget;
        auto* row = new QHBoxLayout(chips);
        for (int i = 0; i < 6; ++i)
            row->addWidget(new QLabel(QStringLiteral("chip %1").arg(i)));
        area->setWidget(chips);
        clear(area);
        column->addWidget(area);
        window.show();
        return window.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    };
    const QImage styled = shown([](QScrollArea* area) {
        area->setStyleSheet(
            QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    });
    const QImage seeThrough = shown([](QScrollArea* area) { KitScrollStyle::seeThrough(area); });
    QCOMPARE(seeThrough, styled);
    QCOMPARE(seeThrough.pixelColor(areaCorner, areaCorner), QColor(0xF3F4F6));
}

QTEST_MAIN(TestTheme)
#include "test_theme.moc"
