/*
 * Checks the button kit from two sides: the values a style resolves to, and the pixels, size
 * hints, signals and accessibility data of the widgets that use it. Style rows pass through
 * resolved(), which fills unset values from the theme's defaults, and buttons are then grabbed and
 * sampled by colour. Tap tests drive InkWellT and the widgets built on it by mouse, key and
 * accessible action. Focus tests place their widgets in a WidgetTestWindow and wait until it is
 * active before pressing Tab, since Qt gives keyboard focus only inside the active window.
 */
#include "support/foundation/gate.h"
#include "support/widgets/widget_test_window.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/elevated_button_t.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/buttons/mv_button_icon.h"
#include "widgets/buttons/numbered_outlined_button_new.h"
#include "widgets/buttons/popup_menu_entry.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/styled_section_button.h"
#include "widgets/buttons/text_button_t.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/state/focus_ring.h"
#include "widgets/text/text_t.h"
#include "widgets/theme/kit_icons.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/material_icon_font.h"
#include "widgets/theme/theme.h"
#include "widgets/waiting/spinner_widget.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyle>
#include <QtTest>

using namespace zentavo;
using zentavo::testing::WidgetTestWindow;

namespace {
// fromRgba keeps the alpha byte, which the plain QColor(QRgb) constructor ignores.
QColor argb(QRgb value)
{
    return QColor::fromRgba(value);
}

// Replaces the alpha of the value rather than multiplying it: 0xFF027CC8 with 0.1 becomes that
// blue at a tenth of full opacity.
QColor faded(QRgb value, double alpha)
{
    QColor colour = QColor::fromRgba(value);
    colour.setAlphaF(static_cast<float>(alpha));
    return colour;
}

// Whether some clearly drawn pixel of the image has that colour (edges are antialiased).
bool drawsIn(const QImage& image, const QColor& colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Alpha must exceed 100 of 255, and each channel may differ by 10. For 0xFFF58F00
            // (245, 143, 0) that accepts red from 235, green from 133 to 153 and blue up to 10, so
            // blended edge pixels neither match by chance nor are needed.
            if (pixel.alpha() > 100 && qAbs(pixel.red() - colour.red()) <= 10
                && qAbs(pixel.green() - colour.green()) <= 10 && qAbs(pixel.blue() - colour.blue()) <= 10)
                return true;
        }
    return false;
}

// The colour the button's fill is drawn in, left of its content.
QColor drawnFill(QWidget& widget)
{
    // grab() renders the widget even when it was never shown. Column 10 at half height is clear of
    // the rounded corners, but it meets the bare fill only if the content starts further right, so
    // the button has to be wide enough for its label.
    const QImage image = widget.grab().toImage();
    return image.pixelColor(10, image.height() / 2);
}
} // namespace

// Lets a test data column hold the pointer. The column keeps an address and not a copy, so the
// pairs that the ButtonStyles calls return by reference have to exist still when the test function
// runs.
Q_DECLARE_METATYPE(const ButtonStylePair*)

class TestButtonKit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theNamedRowsLookAsTheirRolesSay_data()
    {
        QTest::addColumn<const ButtonStylePair*>("pair");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("disabledFill");
        // An invalid QColor() in this column means that the row has no border; the test turns it
        // into an empty optional before comparing.
        QTest::addColumn<QColor>("border");
        QTest::addColumn<QColor>("label");
        QTest::addColumn<double>("size");
        // The enabled fill is transparent, so only the disabled fill of this row is compared as a
        // drawn pixel.
        QTest::newRow("PRIMARY_WHITE_OUTLINED")
            << &ButtonStyles::PRIMARY_WHITE_OUTLINED() << QColor(Qt::transparent) << argb(0xFFD1D1D1)
            << argb(0xFFF3F4F6) << QColor(Qt::white) << 14.0;
        QTest::newRow("PRIMARY_WHITE_ERROR")
            << &ButtonStyles::PRIMARY_WHITE_ERROR() << QColor(Qt::white) << QColor(Qt::white)
            << argb(0xFFF3F4F6) << argb(0xFFE1012E) << 16.0;
        QTest::newRow("PRIMARY_WHITE_BLACK_TEXT")
            << &ButtonStyles::PRIMARY_WHITE_BLACK_TEXT() << QColor(Qt::white) << QColor(Qt::white)
            << argb(0xFFF3F4F6) << argb(0xFF1F2A37) << 14.0;
        QTest::newRow("PRIMARY_ICON_BUTTON") << &ButtonStyles::PRIMARY_ICON_BUTTON() << argb(0xFF3DACF2)
                                             << argb(0xFF99D1F7) << QColor() << QColor(Qt::white) << 14.0;
        QTest::newRow("PRIMARY_ICON_CIRCLE_BUTTON")
            << &ButtonStyles::PRIMARY_ICON_CIRCLE_BUTTON() << argb(0xFF3DACF2) << argb(0xFF99D1F7) << QColor()
            << QColor(Qt::white) << 14.0;
        QTest::newRow("WARNING_WHITE") << &ButtonStyles::WARNING_WHITE() << QColor(Qt::white)
                                       << argb(0xFFD1D1D1) << QColor() << argb(0xFFF58F00) << 14.0;
        QTest::newRow("WARNING_OUTLINED") << &ButtonStyles::WARNING_OUTLINED() << QColor(Qt::white)
                                          << argb(0xFFD1D1D1) << argb(0xFFF58F00) << argb(0xFFF58F00) << 14.0;
        QTest::newRow("GREEN_OUTLINED") << &ButtonStyles::GREEN_OUTLINED() << QColor(Qt::white)
                                        << argb(0xFFD1D1D1) << argb(0xFF19B24A) << argb(0xFF19B24A) << 14.0;
        // Its disabled fill is the kit's default.
        QTest::newRow("SUPER_ADMIN") << &ButtonStyles::SUPER_ADMIN() << argb(0xFFF0B314)
                                     << baseTheme().buttonDefaults().disabledFill << QColor()
                                     << QColor(Qt::white) << 14.0;
    }

    void theNamedRowsLookAsTheirRolesSay()
    {
        QFETCH(const ButtonStylePair*, pair);
        QFETCH(QColor, fill);
        QFETCH(QColor, disabledFill);
        QFETCH(QColor, border);
        QFETCH(QColor, label);
        QFETCH(double, size);
        // Works on a resolved copy, because a row may leave values unset: SUPER_ADMIN has a
        // disabled fill only after the theme's default has been put in.
        const ButtonStylePair look = pair->resolved();
        QCOMPARE(look.fill, fill);
        QCOMPARE(look.disabledFill, disabledFill);
        QCOMPARE(look.border, border.isValid() ? std::optional<QColor>(border) : std::nullopt);
        QCOMPARE(look.labelColour, label);
        QCOMPARE(look.labelSize, size);
        QCOMPARE(look.labelFont, Theme::boldFamily);
        // Each row of this table is flat by an explicit 0.0. That is not the same as unset, which
        // would resolve to the kit's own elevation, as the tertiary style does further down.
        QCOMPARE(look.elevation, std::optional<double>(0.0));
        // Drawn as it says: enabled, then disabled.
        ProgressButton button(
            { .onPressed = [] {}, .styles = *pair, .text = QStringLiteral("Go"), .width = 120 });
        // A fill that is not opaque has no pixel colour of its own in the grab, so it is checked
        // by value only.
        if (fill.alpha() == 255)
            QCOMPARE(drawnFill(button), fill);
        // Two empty callbacks disable the button, and the same widget then has to be painted in
        // its disabled fill.
        button.setActions({}, {});
        if (disabledFill.alpha() == 255)
            QCOMPARE(drawnFill(button), disabledFill);
    }

    void shapesPaddingAndTapTargetsFollowTheRow()
    {
        QCOMPARE(ButtonStyles::PRIMARY_ICON_BUTTON().radius, 5.0);
        QCOMPARE(ButtonStyles::PRIMARY_ICON_CIRCLE_BUTTON().radius, 100.0);
        // Zero margins are a value that was set. An empty optional would instead be replaced by
        // the kit's padding in resolved(), as happens to the error pill below.
        QCOMPARE(ButtonStyles::PRIMARY_ICON_BUTTON().padding, std::optional<QMargins>(QMargins()));
        QVERIFY(ButtonStyles::PRIMARY_ICON_BUTTON().shrinkTapTarget);
        // The error pill keeps the kit's padding and tap target, not its elevation.
        const ButtonStylePair error = ButtonStyles::PRIMARY_WHITE_ERROR().resolved();
        QCOMPARE(*error.padding, baseTheme().buttonDefaults().padding);
        QVERIFY(!error.shrinkTapTarget);
        QCOMPARE(*error.elevation, 0.0);
        // The foreground is a value apart from the label colour: this pill's label is red,
        // 0xFFE1012E, while its foreground is white.
        QCOMPARE(ButtonStyles::PRIMARY_WHITE_ERROR().foreground, QColor(Qt::white));
        QCOMPARE(ButtonStyles::PRIMARY_WHITE_OUTLINED().foreground, QColor(Qt::transparent));
        // An ElevatedButtonT takes a single style, so the pair hands over its first one.
        ElevatedButtonT padded(
            QStringLiteral("tid_error"), QStringLiteral("Remove"), [] {},
            ButtonStyles::PRIMARY_WHITE_ERROR().first());
        // The tap target is not shrunk for this style, so the height hint may not fall below the
        // kit's tap height, however low the text is.
        QVERIFY(padded.sizeHint().height() >= baseTheme().buttonDefaults().tapTargetHeight);
    }

    void theAmberActionOnlySetsFillOverlayAndCorners()
    {
        const ButtonStylePair& tertiary = ButtonStyles::TERTIARY();
        // QColor compares its stored alpha exactly, and that is finer than a byte. The expected
        // tint is therefore made with an alpha of 0.1 and not with a rounded one such as 0x1A.
        QCOMPARE(tertiary.pressedOverlay, std::optional<QColor>(faded(0xFF027CC8, 0.1)));
        QCOMPARE(tertiary.letterSpacing, 0.23);
        QCOMPARE(tertiary.labelSize, 16.0);
        const ButtonStylePair look = tertiary.resolved();
        // Elevation and padding are unset in this style, so they come from the theme, unlike the
        // flat rows above.
        QCOMPARE(*look.elevation, baseTheme().buttonDefaults().elevation);
        QCOMPARE(*look.padding, baseTheme().buttonDefaults().padding);
        // Pressed, the blue tint lies over the amber: 0.1 of 0x027CC8 and 0.9 of 0xF0B314.
        const QColor pressed = tertiary.pressedFill();
        // Red is 0.1 * 2 + 0.9 * 240 = 216.2, green 0.1 * 124 + 0.9 * 179 = 173.5 and blue 0.1 *
        // 200 + 0.9 * 20 = 38. The tolerance of 1 lets the green round either way.
        QVERIFY(qAbs(pressed.red() - 216) <= 1);
        QVERIFY(qAbs(pressed.green() - 174) <= 1);
        QVERIFY(qAbs(pressed.blue() - 38) <= 1);
        // A translucent tint over an opaque fill stays opaque, so nothing behind the button shines
        // through while it is pressed.
        QCOMPARE(pressed.alpha(), 255);
    }

    void anUnsetColourTakesTheDefaultLook()
    {
        const Theme::ButtonDefaults defaults = baseTheme().buttonDefaults();
        // Everything but the label colour stays unset, so each value checked below comes from a
        // fallback.
        ButtonStylePair bare;
        bare.labelColour = Qt::white;
        const ButtonStylePair look = bare.resolved();
        QCOMPARE(look.fill, defaults.fill);
        QCOMPARE(look.disabledFill, defaults.disabledFill);
        // An unset foreground follows the label colour, here white, and not a default of the
        // theme.
        QCOMPARE(look.foreground, QColor(Qt::white));
        // PINK and WARNING leave their disabled fill to the kit.
        QCOMPARE(ButtonStyles::PINK().resolved().disabledFill, defaults.disabledFill);
        QCOMPARE(ButtonStyles::WARNING().resolved().disabledFill, defaults.disabledFill);
        ElevatedButtonT plain(QStringLiteral("tid_plain"), QStringLiteral("Plain"), [] {});
        // Without a style argument the button's look has to equal the theme's defaults, first by
        // value and then as drawn.
        QCOMPARE(plain.look().fill, defaults.fill);
        QCOMPARE(*plain.look().elevation, defaults.elevation);
        QCOMPARE(drawnFill(plain), defaults.fill);
    }

    void progressButtonContentIdleAndLoading_data()
    {
        // A tag that names what the button is given; the test looks for words inside it, so
        // "child+loadingChild" supplies both labels.
        QTest::addColumn<QString>("given");
        QTest::addColumn<bool>("loading");
        QTest::addColumn<QString>("shown");
        QTest::newRow("child, idle") << "child" << false << "child";
        // Without a loading child the child stays while loading.
        QTest::newRow("child, loading") << "child" << true << "child";
        QTest::newRow("loading child, idle") << "child+loadingChild" << false << "child";
        QTest::newRow("loading child, loading") << "child+loadingChild" << true << "loadingChild";
        QTest::newRow("image, idle") << "image" << false << "image";
        QTest::newRow("image, loading") << "image" << true << "spinner";
        QTest::newRow("icon, idle") << "icon" << false << "icon";
        QTest::newRow("icon, loading") << "icon" << true << "spinner";
        // With no content at all the button holds an empty box in its place.
        QTest::newRow("nothing, idle") << "" << false << "empty";
    }

    void progressButtonContentIdleAndLoading()
    {
        QFETCH(QString, given);
        QFETCH(bool, loading);
        QFETCH(QString, shown);
        // The match is case sensitive: "loadingChild" has a capital C, so only the separate word
        // "child" creates this label.
        auto* child = given.contains(QLatin1String("child")) ? new QLabel(QStringLiteral("mine")) : nullptr;
        auto* loadingChild
            = given.contains(QLatin1String("loadingChild")) ? new QLabel(QStringLiteral("wait")) : nullptr;
        ProgressButton button({
            .onPressed = [] {},
            .styles = ButtonStyles::PRIMARY(),
            .isLoading = loading,
            .icon = given == QLatin1String("icon")
                ? std::optional(KitIcons::icon(KitIcons::Kind::Add, Qt::black))
                : std::nullopt,
            .imageAsset = given == QLatin1String("image")
                ? std::optional(QStringLiteral("assets/svgs/ai.svg"))
                : std::nullopt,
            .iconSize = 30,
            .child = child,
            .loadingChild = loadingChild,
        });
        // Has to come before the checks, since isVisible() is false for a child whose window is
        // not shown.
        button.show();
        // A label that was not created counts as not visible, so rows without one need no case of
        // their own.
        QCOMPARE(child && child->isVisible(), shown == QLatin1String("child"));
        QCOMPARE(loadingChild && loadingChild->isVisible(), shown == QLatin1String("loadingChild"));
        // The accessors give null for content the button does not hold now. Together with the two
        // labels above, each row expects exactly one of the six kinds, so a spinner added beside
        // the icon instead of replacing it fails here.
        QCOMPARE(button.spinner() != nullptr, shown == QLatin1String("spinner"));
        QCOMPARE(button.image() != nullptr, shown == QLatin1String("image"));
        QCOMPARE(button.iconLabel() != nullptr, shown == QLatin1String("icon"));
        QCOMPARE(button.emptyBox() != nullptr, shown == QLatin1String("empty"));
        // iconSize is the edge of a square, and the image and the spinner share it. An image
        // button therefore keeps its content size when loading starts.
        if (button.image())
            QCOMPARE(button.image()->size(), QSize(30, 30));
        if (button.spinner())
            QCOMPARE(button.spinner()->size(), QSize(30, 30));
        if (button.emptyBox()) {
            // The empty box keeps the icon's height of 30 but takes no width.
            QCOMPARE(button.emptyBox()->height(), 30);
            QCOMPARE(button.emptyBox()->width(), 0);
        }
    }

    void theIconTakesTheLabelsColour()
    {
        ProgressButton button({
            .onPressed = [] {},
            .styles = ButtonStyles::WARNING_WHITE(),
            .icon = KitIcons::icon(KitIcons::Kind::Add, Qt::black, 22),
        });
        // The icon was made black, so amber in its pixmap can come only from tinting it with the
        // style's label colour.
        QVERIFY(drawsIn(button.iconLabel()->pixmap().toImage(), argb(0xFFF58F00)));
    }

    void withoutStylesTheStyleAndTextStyleApply()
    {
        // `styles` is left out below on purpose, so that the single style and the text style
        // decide the look.
        ButtonStyle style;
        style.fill = argb(0xFF123456);
        style.radius = 4;
        ButtonTextStyle text;
        text.labelColour = argb(0xFFABCDEF);
        text.labelSize = 18;
        ProgressButton button({
            .onPressed = [] {},
            .style = style,
            .textStyle = text,
            .text = QStringLiteral("Styled"),
            .height = 28,
            .width = 140,
        });
        // The text style is used as it is: no size clamp without `styles`.
        QCOMPARE(button.labelFontSize(), 18.0);
        QCOMPARE(button.labelColour(), argb(0xFFABCDEF));
        // pixelSize() is -1 for a font sized in points, so this also shows that label sizes are
        // set in pixels.
        QCOMPARE(button.label()->font().pixelSize(), 18);
        QCOMPARE(drawnFill(button), argb(0xFF123456));
    }

    // A width given to a button is the least it takes: an icon and a label that need more widen
    // it, so the label is drawn whole rather than cut at both ends (a middle of "Approve" alone).
    void aGivenWidthNeverCutsTheLabel()
    {
        WidgetTestWindow w;
        auto* row = new QHBoxLayout(w.page());
        auto* narrow = new ProgressButton({ .onPressed = [] {},
            .styles = ButtonStyles::PINK(),
            .text = QStringLiteral("Approve"),
            .icon = KitIcons::icon(KitIcons::Kind::Add, Qt::white),
            .height = 32,
            .width = 92 });
        auto* roomy = new ProgressButton({ .onPressed = [] {}, .text = QStringLiteral("Go"), .width = 140 });
        row->addWidget(narrow);
        row->addWidget(roomy);
        // The stretch takes the spare width of the row, which leaves both buttons at the width
        // they ask for.
        row->addStretch(1);
        // A layout places its widgets while events are handled, so no width may be read before
        // this call.
        WidgetTestWindow::settle();
        QLabel* label = narrow->label();
        QVERIFY(label);
        // Compares with the advance of the whole text, which is the width the label needs in order
        // to draw it uncut on one line.
        QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(label->text()),
            qPrintable(QStringLiteral("label %1 wide for text %2 wide")
                           .arg(label->width())
                           .arg(label->fontMetrics().horizontalAdvance(label->text()))));
        // 92 is too little for the icon and "Approve", so the button has to grow, while 140 is
        // ample for "Go" and has to be kept to the pixel. The pair shows that the width is a lower
        // bound and is not exceeded without need.
        QVERIFY(narrow->width() > 92);
        QCOMPARE(roomy->width(), 140);
    }

    void theGapFollowsTheText()
    {
        ProgressButton withText({ .onPressed = [] {}, .text = QStringLiteral("Go"), .height = 46 });
        // The gap is the height divided by 4.6, so a button 46 high leaves 10 between icon and
        // text.
        QCOMPARE(withText.gap(), 46 / 4.6);
        ProgressButton withoutText(
            { .onPressed = [] {}, .icon = KitIcons::icon(KitIcons::Kind::Add, Qt::white) });
        // With no text there is nothing to keep the icon away from, and a gap would push it off
        // centre.
        QCOMPARE(withoutText.gap(), 0.0);
        QVERIFY(!withoutText.label());
        // Loading swaps the icon for the spinner and must not create a label on the way.
        withoutText.setLoading(true);
        QVERIFY(withoutText.spinner());
        QVERIFY(!withoutText.label());
    }

    // The label's text lies in the button's middle, with an icon before it or without, also
    // when the label comes after the button was made (as a countdown's does).
    void theLabelIsCentredInTheButton_data()
    {
        QTest::addColumn<bool>("withIcon");
        // 0 asks for the button's own size hint instead of a fixed width.
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("labelLater");
        QTest::newRow("no icon, wide") << false << 320 << false;
        QTest::newRow("icon, wide") << true << 320 << false;
        QTest::newRow("icon, as hinted") << true << 0 << false;
        QTest::newRow("icon, label later") << true << 172 << true;
    }

    void theLabelIsCentredInTheButton()
    {
        QFETCH(bool, withIcon);
        QFETCH(int, width);
        QFETCH(bool, labelLater);
        const QString text = QStringLiteral("(1) Delete");
        ProgressButton button({
            .onPressed = [] {},
            .styles = ButtonStyles::DANGER(),
            .text = labelLater ? std::nullopt : std::optional<QString>(text),
            .icon = withIcon ? std::optional<QIcon>(KitIcons::icon(KitIcons::Kind::Delete, Qt::white))
                             : std::nullopt,
        });
        // Set before the width is fixed and the button is shown, so the first layout already
        // includes the label.
        if (labelLater)
            button.setLabel(text);
        button.setFixedWidth(width > 0 ? width : button.sizeHint().width());
        button.show();
        // Once the window is exposed the layout has run at the final width; positions read earlier
        // could be stale.
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        QLabel* label = button.label();
        QVERIFY(label);
        // The label may be wider than its text, so its own middle is not proof enough. A rectangle
        // as wide as the text is centred in the label's contents to find where the glyphs lie; its
        // height of 1 does not matter, since only x is used.
        const QRect drawn = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter,
            QSize(label->fontMetrics().horizontalAdvance(label->text()), 1), label->contentsRect());
        const int middle = label->mapTo(&button, drawn.center()).x();
        // One pixel of slack covers the halving of odd widths. In a button 172 wide the text's
        // middle may lie at 85, 86 or 87.
        QVERIFY2(qAbs(middle - button.width() / 2) <= 1,
            qPrintable(QStringLiteral("text middle %1 in a button of %2").arg(middle).arg(button.width())));
    }

    void aButtonAsksForItsLabelOnOneLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("withIcon");
        QTest::newRow("short, icon") << QStringLiteral("Go") << true;
        QTest::newRow("two words, icon") << QStringLiteral("Switch mode") << true;
        QTest::newRow("long, no icon") << QStringLiteral("Wechsle den Modus jetzt sofort") << false;
    }

    void aButtonAsksForItsLabelOnOneLine()
    {
        // A wrapping label hints at a width of its own choosing: laid out at the button's own
        // hint, the label still fits on one line inside the button's padding.
        QFETCH(QString, text);
        QFETCH(bool, withIcon);
        // A copy, so the padding set next belongs to this test's button alone.
        ButtonStylePair padded = ButtonStyles::CUSTOM_OUTLINED(argb(0xFF19B24A));
        padded.padding = QMargins(12, 0, 12, 0);
        ProgressButton button({
            .onPressed = [] {},
            .styles = padded,
            .text = text,
            .icon
            = withIcon ? std::optional<QIcon>(KitIcons::icon(KitIcons::Kind::Add, Qt::white)) : std::nullopt,
        });
        // The button's own hint is the tightest width it claims to manage, so any shortfall in the
        // hint shows up as a label that is too narrow.
        button.setFixedWidth(button.sizeHint().width());
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        QLabel* label = button.label();
        QVERIFY(label);
        const int oneLine = label->fontMetrics().horizontalAdvance(text);
        // A label narrower than this would have to wrap or cut its text.
        QVERIFY2(label->width() >= oneLine,
            qPrintable(QStringLiteral("label %1 px for %2 px of text").arg(label->width()).arg(oneLine)));
        // And its padding stays clear on both sides.
        const QRect inButton(label->mapTo(&button, QPoint()), label->size());
        // Read from the layout in use, so the check follows the margins the button really applies.
        const QMargins padding = button.layout()->contentsMargins();
        QVERIFY(inButton.left() >= padding.left());
        // QRect::right() is the last pixel inside the rectangle, hence the strict comparison: in a
        // button 100 wide with a right margin of 12, the label may end at 87 but not at 88.
        QVERIFY(inButton.right() < button.width() - padding.right());
    }

    void iconButtonVariantsWithColourAndPadding_data()
    {
        // The variant travels as an int and is cast back in the test.
        QTest::addColumn<int>("variant");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<bool>("outlined");
        QTest::newRow("standard") << int(ZtIconButton::Variant::standard) << QColor(Qt::transparent) << false;
        // The only row with an opaque fill, and so the only one whose fill is also checked in the
        // drawn image.
        QTest::newRow("filled") << int(ZtIconButton::Variant::filled) << baseTheme().colorScheme().primary
                                << false;
        QTest::newRow("outlined") << int(ZtIconButton::Variant::outlined) << QColor(Qt::transparent) << true;
    }

    void iconButtonVariantsWithColourAndPadding()
    {
        QFETCH(int, variant);
        QFETCH(QColor, fill);
        QFETCH(bool, outlined);
        ZtIconButton button({
            .variant = static_cast<ZtIconButton::Variant>(variant),
            .icon = KitIcons::icon(KitIcons::Kind::Add, Qt::black, 20),
            .onPressed = [] {},
            .iconSize = 20,
            .color = argb(0xFFE91C63),
            .padding = QMargins(2, 3, 2, 3),
        });
        // The icon's 20 plus the padding on both sides: 20 + 2 + 2 = 24 wide and 20 + 3 + 3 = 26
        // high.
        QCOMPARE(button.sizeHint(), QSize(24, 26));
        QCOMPARE(button.fillColour(), fill);
        QCOMPARE(button.borderColour().has_value(), outlined);
        QCOMPARE(button.iconColour(), argb(0xFFE91C63));
        button.resize(button.sizeHint());
        const QImage drawn = button.grab().toImage();
        // The icon was made black, so this pink can come only from `color`.
        QVERIFY(drawsIn(drawn, argb(0xFFE91C63)));
        // Row 1 lies inside the top padding of 3, above the icon, so the pixel there is the bare
        // fill.
        if (fill.alpha() == 255)
            QCOMPARE(drawn.pixelColor(drawn.width() / 2, 1).rgb(), fill.rgb());
        // Without padding it is 8 on every side; constraints bound it; a style sets the look.
        ZtIconButton defaults({ .icon = KitIcons::icon(KitIcons::Kind::Add, Qt::black), .onPressed = [] {} });
        // 40 less 8 on either side leaves 24 for an icon whose size was not given.
        QCOMPARE(defaults.sizeHint(), QSize(40, 40));
        ZtIconButton bounded({ .icon = KitIcons::icon(KitIcons::Kind::Add, Qt::black),
            .onPressed = [] {},
            .constraints = ZtIconButton::Constraints { .minimum = QSize(48, 48) } });
        // The same button would hint 40 by 40; the minimum lifts both sides to 48.
        QCOMPARE(bounded.sizeHint(), QSize(48, 48));
        ZtIconButton styled({ .icon = KitIcons::icon(KitIcons::Kind::Add, Qt::black),
            .onPressed = [] {},
            .splashRadius = 12,
            .style = ButtonStyles::PRIMARY_ICON_BUTTON().first() });
        // The variant is left at its default, and the style's fill and corners are the ones that
        // count. The splash radius is not part of that style here and still applies beside it.
        QCOMPARE(styled.fillColour(), argb(0xFF3DACF2));
        QCOMPARE(styled.cornerRadius(), 5.0);
        QCOMPARE(styled.splashRadius(), 12.0);
    }

    // An owner swaps the icon (play and stop): the button draws the one it holds now.
    void anIconSetLaterIsTheOneDrawn()
    {
        ZtIconButton button({ .icon = KitIcons::icon(KitIcons::Kind::Add, Qt::black, 20),
            .onPressed = [] {},
            .iconSize = 20 });
        button.resize(button.sizeHint());
        button.setIcon(KitIcons::icon(KitIcons::Kind::Close, argb(0xFFE91C63), 20));
        // The first icon was black, so this pink is found only if the second is drawn, and drawn
        // in its own colour, as no `color` was given.
        QVERIFY(drawsIn(button.grab().toImage(), argb(0xFFE91C63)));
    }

    // Whoever watches a tap area hears each tap that ran its action, once, and nothing from an
    // inert one; the buttons made of an area say it as their own.
    void tapsAreSignalledOncePerTapThatRanTheAction()
    {
        // Shared by all the widgets below, so the total at the end shows that no action ran twice
        // and none ran unseen.
        int taps = 0;
        InkWellT well(new QLabel(QStringLiteral("area")), {});
        well.resize(80, 40);
        // A spy counts only what is emitted after it was made, so it has to exist before the first
        // click.
        QSignalSpy wellTaps(&well, &InkWellT::tapped);
        well.show();
        QTest::mouseClick(&well, Qt::LeftButton);
        QCOMPARE(wellTaps.count(), 0);
        // The area was built with an empty action and becomes tappable here, without being made
        // anew.
        well.setOnTap([&taps] { ++taps; });
        QTest::mouseClick(&well, Qt::LeftButton);
        QTest::mouseClick(&well, Qt::LeftButton);
        QCOMPARE(wellTaps.count(), 2);
        QCOMPARE(taps, 2);
        // A press that leaves the area before its release is no tap.
        QTest::mousePress(&well, Qt::LeftButton, {}, QPoint(10, 10));
        // The area is 80 wide, so x = 200 lies well outside it.
        QTest::mouseRelease(&well, Qt::LeftButton, {}, QPoint(200, 10));
        QCOMPARE(wellTaps.count(), 2);

        MVButtonIcon icon({ .icon = 0xe3c9, .onTap = [&taps] { ++taps; } });
        QSignalSpy iconTaps(&icon, &MVButtonIcon::tapped);
        icon.show();
        // The click goes to the tap area inside, while the spy listens to the outer widget: the
        // count is right only if the inner signal is passed on.
        QTest::mouseClick(icon.findChild<InkWellT*>(), Qt::LeftButton);
        QCOMPARE(iconTaps.count(), 1);

        NumberedOutlinedButtonNew chip(
            { .onTap = [&taps] { ++taps; }, .color = Qt::blue, .text = QStringLiteral("All") });
        QSignalSpy chipTaps(&chip, &NumberedOutlinedButtonNew::tapped);
        chip.show();
        QTest::mouseClick(chip.tapArea(), Qt::LeftButton);
        QCOMPARE(chipTaps.count(), 1);

        StyledSectionButton section(
            { .children = { new QLabel(QStringLiteral("Rewards")) }, .onTap = [&taps] { ++taps; } });
        QSignalSpy sectionTaps(&section, &StyledSectionButton::tapped);
        // Has the same content but no action, so any tap it signals would be wrong.
        StyledSectionButton inert({ .children = { new QLabel(QStringLiteral("Rewards")) } });
        QSignalSpy inertTaps(&inert, &StyledSectionButton::tapped);
        section.show();
        inert.show();
        QTest::mouseClick(section.card(), Qt::LeftButton);
        QTest::mouseClick(inert.card(), Qt::LeftButton);
        QCOMPARE(sectionTaps.count(), 1);
        QCOMPARE(inertTaps.count(), 0);
        // Two from the plain area and one each from the icon, the chip and the section; the inert
        // section adds none.
        QCOMPARE(taps, 5);
    }

    // A card, chip or tile built on a tap area works without a mouse: Tab reaches it and shows
    // the kit's focus ring, Enter, Return and Space tap it, and assistive tools see a button
    // named by the texts it shows (not its icon glyphs) whose press action taps it. An inert
    // area is no stop of the keyboard and no button.
    void aTapAreaIsReachedNamedAndPressedFromTheKeyboard()
    {
        WidgetTestWindow window;
        int taps = 0;
        auto* card = new QWidget;
        auto* line = new QHBoxLayout(card);
        // An icon glyph is text to its label, so it would end up in the spoken name unless it were
        // left out on purpose. It comes first here to show that the name starts with "Mia".
        line->addWidget(MaterialIconFont::label(MaterialGlyph::arrowForward, Qt::black, 18));
        line->addWidget(new QLabel(QStringLiteral("Mia")));
        line->addWidget(new QLabel(QStringLiteral("Child")));
        auto* well = new InkWellT(
            card, [&taps] { ++taps; }, QStringLiteral("tid_card"), window.page());
        well->setBorderRadius(12);
        well->setGeometry(20, 20, 200, 60);
        auto* inert = new InkWellT(new QLabel(QStringLiteral("Note")), {}, std::nullopt, window.page());
        inert->setGeometry(20, 100, 200, 40);
        auto* field = new QLineEdit(window.page());
        field->setGeometry(20, 160, 200, 30);
        well->show();
        inert->show();
        field->show();

        // Qt keeps and owns the interface it returns, so the test does not delete it, and the same
        // pointer serves until the end.
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(well);
        QVERIFY(face);
        QCOMPARE(face->role(), QAccessible::Button);
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Mia, Child"));
        QVERIFY(face->state().focusable);
        // A name set by the caller replaces the one gathered from the texts, and the interface
        // already held reports it at once.
        well->setAccessibleName(QStringLiteral("Open Mia"));
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Open Mia"));
        // Without an action the area is announced as a group of content and not as something that
        // can be pressed.
        QCOMPARE(QAccessible::queryAccessibleInterface(inert)->role(), QAccessible::Grouping);
        QCOMPARE(inert->focusPolicy(), Qt::NoFocus);

        // A click taps without taking the focus (a field being typed in keeps it) or a ring.
        QTest::mouseClick(well, Qt::LeftButton);
        QCOMPARE(taps, 1);
        QVERIFY(!well->hasFocus());
        QVERIFY(!FocusRing::of(well)->isShown());

        // The keys are sent through the window, and the focus they move is settled only once the
        // window is active.
        window.window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.window()));
        // Nothing has been focused yet, so Tab goes to the first stop in creation order, and that
        // is the tap area.
        QTest::keyClick(window.window(), Qt::Key_Tab);
        QCOMPARE(window.window()->focusWidget(), well);
        QVERIFY(FocusRing::of(well)->isShown());
        // Grabs that part of the window and not the area alone, so the ring is found whichever
        // widget paints it.
        QVERIFY(drawsIn(window.window()->grab(well->geometry()).toImage(), argb(KitPalette::accentBlue)));
        // One tap per key on top of the mouse click above: 1 + 3 = 4.
        for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space })
            QTest::keyClick(well, key);
        QCOMPARE(taps, 4);
        // Return with Shift and an ordinary letter are not tap keys, so the count has to stay at
        // 4.
        QTest::keyClick(well, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClick(well, Qt::Key_A);
        QCOMPARE(taps, 4);
        QSignalSpy wellTaps(well, &InkWellT::tapped);
        // An assistive tool presses this way. The action has to run and the signal has to be sent,
        // once each, just as for a mouse click.
        face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(taps, 5);
        QCOMPARE(wellTaps.count(), 1);
        // Tab goes on past the inert area, and the ring goes with the focus.
        QTest::keyClick(well, Qt::Key_Tab);
        // The inert area was created between the two and would come next if it took the focus.
        QCOMPARE(window.window()->focusWidget(), field);
        QVERIFY(!FocusRing::of(well)->isShown());
    }

    // An icon button says what it does: its caller's name, else its tooltip.
    void iconButtonsAreNamedForAssistiveTools()
    {
        // Has both texts, so the check below shows which one wins: the name given by the caller.
        ZtIconButton named({ .icon = KitIcons::icon(KitIcons::Kind::Close, Qt::black, 20),
            .onPressed = [] {},
            .tooltip = QStringLiteral("Close the list"),
            .accessibleName = QStringLiteral("Close") });
        ZtIconButton tipped({ .icon = KitIcons::icon(KitIcons::Kind::Close, Qt::black, 20),
            .onPressed = [] {},
            .tooltip = QStringLiteral("Close the list") });
        QCOMPARE(
            QAccessible::queryAccessibleInterface(&named)->text(QAccessible::Name), QStringLiteral("Close"));
        QCOMPARE(QAccessible::queryAccessibleInterface(&tipped)->text(QAccessible::Name),
            QStringLiteral("Close the list"));
        QCOMPARE(QAccessible::queryAccessibleInterface(&tipped)->role(), QAccessible::Button);
        // A focus policy is a set of flags, so the Tab bit is tested on its own; a policy that
        // also takes clicks would pass.
        QVERIFY(named.focusPolicy() & Qt::TabFocus);
    }

    // The kit's push buttons show the ring while Tab has put the focus on them, never after a click.
    void pushButtonsShowTheRingOnlyForTheKeyboard()
    {
        WidgetTestWindow window;
        // Created first, so it comes ahead of the three buttons in the Tab order and serves as a
        // starting point.
        auto* field = new QLineEdit(window.page());
        field->setGeometry(20, 20, 200, 30);
        auto* next = new ProgressButton(
            ProgressButton::Params {
                .id = QStringLiteral("tid_next"),
                .onPressed = [] {},
                .text = QStringLiteral("Next"),
            },
            window.page());
        next->setGeometry(20, 70, 200, 46);
        auto* elevated = new ElevatedButtonT(
            QStringLiteral("tid_go"), QStringLiteral("Go"), [] {}, std::nullopt, window.page());
        elevated->setGeometry(20, 130, 200, 46);
        auto* text = new TextButtonT(
            QStringLiteral("tid_more"), QStringLiteral("More"), [] {}, nullptr, window.page());
        text->setGeometry(20, 190, 200, 40);
        // The list type is spelled out because the four pointers have different types, from which
        // no common one can be deduced.
        for (QWidget* widget : std::initializer_list<QWidget*> { field, next, elevated, text })
            widget->show();
        window.window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.window()));
        for (QWidget* button : std::initializer_list<QWidget*> { next, elevated, text }) {
            QTest::mouseClick(button, Qt::LeftButton);
            // The ring has to exist and be hidden; a missing ring is a failure too. The object
            // name tells which button failed.
            QVERIFY2(
                FocusRing::of(button) && !FocusRing::of(button)->isShown(), button->objectName().toLatin1());
        }
        // The program moving the focus after a click (the next page's button) draws none either.
        QTest::mouseClick(next, Qt::LeftButton);
        // The focus does arrive here, but the last input was the mouse, so the ring stays hidden.
        text->setFocus(Qt::OtherFocusReason);
        QVERIFY(text->hasFocus());
        QVERIFY(!FocusRing::of(text)->isShown());
        // Puts the focus back in front of the buttons, so that three Tabs visit them in the order
        // of the list.
        field->setFocus(Qt::MouseFocusReason);
        for (QWidget* button : std::initializer_list<QWidget*> { next, elevated, text }) {
            QTest::keyClick(window.window(), Qt::Key_Tab);
            QCOMPARE(window.window()->focusWidget(), button);
            QVERIFY(FocusRing::of(button)->isShown());
            QVERIFY(
                drawsIn(window.window()->grab(button->geometry()).toImage(), argb(KitPalette::accentBlue)));
        }
        // While the keys are in use, a move the program makes shows where the focus went.
        next->setFocus(Qt::OtherFocusReason);
        // The same focus reason as after the click above, with the opposite result. What counts is
        // whether keys or the mouse were used last, so the reason alone cannot decide it.
        QVERIFY(FocusRing::of(next)->isShown());
    }

    // The kit's primary buttons are filled with the ring's own blue: the ring still shows there.
    void theRingShowsOnAButtonOfItsOwnBlue()
    {
        WidgetTestWindow window;
        auto* field = new QLineEdit(window.page());
        field->setGeometry(20, 20, 200, 30);
        // Given no styles, so it is painted in the kit's default look.
        auto* send = new ProgressButton(
            ProgressButton::Params {
                .id = QStringLiteral("tid_send"),
                .onPressed = [] {},
                .text = QStringLiteral("Send code"),
            },
            window.page());
        send->setGeometry(20, 70, 200, 46);
        field->show();
        send->show();
        window.window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.window()));
        // Taken before Tab is pressed, as the picture without a ring to compare with.
        const QImage before = window.window()->grab(send->geometry()).toImage();
        // Tab has to start from the field to land on the button.
        field->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(window.window(), Qt::Key_Tab);
        QVERIFY(FocusRing::of(send)->isShown());
        const QImage after = window.window()->grab(send->geometry()).toImage();
        // Along the button's left edge, half way down: a light line where there was none.
        const auto lightAt = [](const QImage& image) {
            int light = 0;
            for (int x = 0; x < 8; ++x) {
                // Lightness above 200 of 255 with saturation below 60 accepts white and pale greys
                // only; a strong blue fails on its saturation. The result is how many of the first
                // 8 columns are light.
                const QColor colour = image.pixelColor(x, image.height() / 2);
                light += colour.lightness() > 200 && colour.saturation() < 60 ? 1 : 0;
            }
            return light;
        };
        // Without this check, light pixels in the second picture could have come from the button's
        // own edge.
        QCOMPARE(lightAt(before), 0);
        QVERIFY(lightAt(after) > 0);
    }

    // A tooltip given after the icon button was made names it as well, unless it was named.
    void aLaterTooltipNamesAnIconButton()
    {
        ZtIconButton plain(
            { .icon = KitIcons::icon(KitIcons::Kind::Close, Qt::black, 20), .onPressed = [] {} });
        // The button had neither name nor tooltip when it was made, so its name has to be worked
        // out again now.
        plain.setToolTip(QStringLiteral("Log out"));
        QCOMPARE(QAccessible::queryAccessibleInterface(&plain)->text(QAccessible::Name),
            QStringLiteral("Log out"));
        ZtIconButton named({ .icon = KitIcons::icon(KitIcons::Kind::Close, Qt::black, 20),
            .onPressed = [] {},
            .accessibleName = QStringLiteral("Close") });
        // The tooltip comes after the name and still must not replace it.
        named.setToolTip(QStringLiteral("Close the list"));
        QCOMPARE(
            QAccessible::queryAccessibleInterface(&named)->text(QAccessible::Name), QStringLiteral("Close"));
    }

    void wrappersWithoutCallbacksAreInertAndKeepTheirId()
    {
        // An empty callback is what disables the button; no separate flag is passed.
        ElevatedButtonT elevated(QStringLiteral("tid_elevated"), QStringLiteral("Go"), {});
        QVERIFY(!elevated.isEnabled());
        QCOMPARE(elevated.objectName(), QStringLiteral("tid_elevated"));
        TextButtonT text(QStringLiteral("tid_text"), QStringLiteral("Go"), {});
        QVERIFY(!text.isEnabled());
        QCOMPARE(text.objectName(), QStringLiteral("tid_text"));
        int taps = 0;
        InkWellT well(new QLabel(QStringLiteral("area")), {}, QStringLiteral("tid_well"));
        // A hover colour changes the look only and must not make the area count as tappable.
        well.setHoverColor(Qt::red);
        well.show();
        QTest::mouseClick(&well, Qt::LeftButton);
        QCOMPARE(taps, 0);
        QVERIFY(!well.isTappable());
        QCOMPARE(well.objectName(), QStringLiteral("tid_well"));
        // Feedback is a no-op on Linux; the flag is only kept.
        well.setEnableFeedback(false);
        QVERIFY(!well.enableFeedback());
        // The same area starts to work as soon as it is given an action, and one click gives one
        // tap.
        well.setOnTap([&taps] { ++taps; });
        QTest::mouseClick(&well, Qt::LeftButton);
        QCOMPARE(taps, 1);
        TextT label(
            QStringLiteral("tid_label"), QStringLiteral("Hello"), KitTextStyle::boldFace(16, Qt::red));
        QCOMPARE(label.objectName(), QStringLiteral("tid_label"));
        // The text widget sizes its font in pixels as well, so 16 can be read back directly.
        QCOMPARE(label.font().pixelSize(), 16);
        QVERIFY(label.font().bold());
        PopupMenuItemT<QString> item(
            QStringLiteral("tid_item"), QStringLiteral("value"), new QLabel(QStringLiteral("Item")));
        QCOMPARE(item.id(), std::optional<QString>(QStringLiteral("tid_item")));
        QCOMPARE(item.value(), QStringLiteral("value"));
        // No height was given, so this is the entry's default.
        QCOMPARE(item.height(), 48);
        // The id is kept by the entry and also becomes the object name of its child, so the shown
        // widget can be found by it.
        QCOMPARE(item.child()->objectName(), QStringLiteral("tid_item"));
    }
};

// Runs the private slots as tests, each once per row where a slot of the same name ending in _data
// exists. Q_OBJECT is used in a .cpp here, so the moc file has to be included after the class.
QTEST_MAIN(TestButtonKit)
#include "test_button_kit.moc"
