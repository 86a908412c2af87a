/*
 * Builds the gallery page that shows the kit's buttons in their looks and states, for trying them
 * by hand. Each section function makes fresh widgets and returns them in a titled section, and the
 * page function puts the sections in order. Actions write a line through KitGallery::report, so a
 * press can be seen to have worked. The page is registered by a constant at namespace scope, which
 * hands over the builder function and leaves the widgets to be made later.
 */
#include "kit_gallery.h"

#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/elevated_button_t.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/text_button_t.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/text/text_t.h"
#include "widgets/theme/kit_icons.h"
#include "widgets/theme/material_icon_font.h"

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QLabel>

namespace zentavo {

namespace {
// Pairs a style with the name it is shown under. The style is held by reference and the list is
// returned by value, so the style objects have to outlive the function that collects them.
struct GalleryNamedStyle {
    const char* name;
    const ButtonStylePair& pair;
};

// The names repeat the identifiers of the accessors as text, and nothing ties the two together: a
// new or renamed style has to be entered here by hand. The order of the list is the order of the
// swatches.
QList<GalleryNamedStyle> galleryNamedStyles()
{
    return {
        { "PRIMARY", ButtonStyles::PRIMARY() },
        { "PRIMARY_DEFAULT", ButtonStyles::PRIMARY_DEFAULT() },
        { "PRIMARY_WHITE", ButtonStyles::PRIMARY_WHITE() },
        { "PRIMARY_WHITE_OUTLINED", ButtonStyles::PRIMARY_WHITE_OUTLINED() },
        { "PRIMARY_WHITE_ERROR", ButtonStyles::PRIMARY_WHITE_ERROR() },
        { "PRIMARY_WHITE_BLACK_TEXT", ButtonStyles::PRIMARY_WHITE_BLACK_TEXT() },
        { "PRIMARY_GREEN", ButtonStyles::PRIMARY_GREEN() },
        { "PRIMARY_OUTLINED", ButtonStyles::PRIMARY_OUTLINED() },
        { "PRIMARY_ICON_BUTTON", ButtonStyles::PRIMARY_ICON_BUTTON() },
        { "PRIMARY_ICON_CIRCLE_BUTTON", ButtonStyles::PRIMARY_ICON_CIRCLE_BUTTON() },
        { "SECONDARY", ButtonStyles::SECONDARY() },
        { "TERTIARY", ButtonStyles::TERTIARY() },
        { "PINK", ButtonStyles::PINK() },
        { "WARNING", ButtonStyles::WARNING() },
        { "WARNING_WHITE", ButtonStyles::WARNING_WHITE() },
        { "WARNING_OUTLINED", ButtonStyles::WARNING_OUTLINED() },
        { "DANGER", ButtonStyles::DANGER() },
        { "DANGER_OUTLINED", ButtonStyles::DANGER_OUTLINED() },
        { "GREEN", ButtonStyles::GREEN() },
        { "GREEN_OUTLINED", ButtonStyles::GREEN_OUTLINED() },
        { "SYSTEM_ERROR", ButtonStyles::SYSTEM_ERROR() },
        { "SUPER_ADMIN", ButtonStyles::SUPER_ADMIN() },
    };
}

// The named looks, enabled and disabled, on a blue band so the white ones show.
QWidget* galleryStyleSwatches(bool enabled)
{
    // Collected as plain widgets because the section takes a list of that type.
    QList<QWidget*> buttons;
    for (const GalleryNamedStyle& style : galleryNamedStyles()) {
        const QString name = QString::fromLatin1(style.name);
        // An empty function is what makes a button disabled, so both branches spell out
        // std::function to give the conditional one type. The name is captured by value because
        // the press comes long after the loop has ended. The label is the name in lower case with
        // spaces, so PRIMARY_WHITE_ERROR reads "primary white error", while the report keeps the
        // identifier.
        auto* button = new ProgressButton({
            .onPressed = enabled
                ? std::function<void()>([name] { KitGallery::report(name + QStringLiteral(" pressed")); })
                : std::function<void()>(),
            .styles = style.pair,
            .text = name.toLower().replace(QLatin1Char('_'), QLatin1Char(' ')),
            .height = 40,
            .width = 210,
        });
        buttons.append(button);
    }
    auto* band = KitGallery::section(
        enabled ? QStringLiteral("Named looks") : QStringLiteral("Named looks, disabled"),
        enabled
            ? QStringLiteral("ButtonStyles on a progress button, 40 high (the label 13.9 at that height).")
            : QStringLiteral("The same without an action: each row's disabled fill."),
        buttons);
    // A plain widget does not paint its own background by default, so without this the palette
    // colour set below would not show.
    band->setAutoFillBackground(true);
    // palette() gives a read-only reference, so a copy is changed and set again; the other roles
    // keep their colours.
    QPalette palette = band->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(0xFF0E4ED2).lighter(190));
    band->setPalette(palette);
    return band;
}

// Shows the progress button idle, working and in its less usual set-ups. The asynchronous samples
// share one slow action, so their change to the loading look and back can be watched, whereas the
// isLoading sample is fixed in that state.
QWidget* galleryProgressStates()
{
    // A coroutine lambda must not rely on captures once its closure object is gone. This one
    // captures nothing, so it can still be suspended after this function has returned and the
    // local is destroyed.
    const auto slow = []() -> QCoro::Task<Outcome<void>> {
        KitGallery::report(QStringLiteral("started a 2 s action"));
        // Suspends the coroutine and not the thread, so the event loop keeps running and the
        // spinner can turn for the two seconds.
        co_await QCoro::sleepFor(std::chrono::seconds(2));
        KitGallery::report(QStringLiteral("the action ended"));
        // The action has to end with an outcome; this sample has no failing path.
        co_return Outcome<void>::success();
    };
    return KitGallery::section(QStringLiteral("Progress button"),
        QStringLiteral(
            "Idle, loading (spinner in place of the icon or picture), a child and a loading child, no "
            "text (the empty icon box), text and textStyle without styles."),
        {
            KitGallery::captioned(QStringLiteral("icon, runs 2 s"),
                new ProgressButton({ .onPressedAsync = slow,
                    .styles = ButtonStyles::PRIMARY(),
                    .text = QStringLiteral("Save"),
                    .loadingText = QStringLiteral("Saving"),
                    .icon = KitIcons::icon(KitIcons::Kind::Check, Qt::white),
                    .width = 180 })),
            KitGallery::captioned(QStringLiteral("isLoading"),
                new ProgressButton({ .onPressed = [] {},
                    .styles = ButtonStyles::GREEN(),
                    .text = QStringLiteral("Approve"),
                    .isLoading = true,
                    .width = 180 })),
            KitGallery::captioned(QStringLiteral("image asset"),
                new ProgressButton({ .onPressed = [] {},
                    .styles = ButtonStyles::PRIMARY_WHITE_BLACK_TEXT(),
                    .text = QStringLiteral("Ask the helper"),
                    .imageAsset = QStringLiteral("assets/svgs/ai.svg"),
                    .width = 200 })),
            KitGallery::captioned(QStringLiteral("child / loading child"),
                new ProgressButton({ .onPressedAsync = slow,
                    .styles = ButtonStyles::PINK(),
                    .width = 180,
                    .child = new QLabel(QStringLiteral("<b style='color:white'>★ Custom child</b>")),
                    .loadingChild = new QLabel(QStringLiteral("<i style='color:white'>working…</i>")) })),
            KitGallery::captioned(QStringLiteral("no text: icon only"),
                new ProgressButton({ .onPressed = [] {},
                    .styles = ButtonStyles::PRIMARY_ICON_CIRCLE_BUTTON(),
                    .icon = MaterialIconFont::icon(MaterialGlyph::edit, Qt::white, 22),
                    .height = 40,
                    .width = 40 })),
            KitGallery::captioned(QStringLiteral("style + textStyle"),
                new ProgressButton({ .onPressed = [] {},
                    .style = ButtonStyles::DANGER_OUTLINED().first(),
                    .textStyle
                    = ButtonTextStyle { .labelColour = QColor::fromRgba(0xFFF8290D), .labelSize = 16 },
                    .text = QStringLiteral("Remove"),
                    .width = 180 })),
            KitGallery::captioned(QStringLiteral("28 high"),
                new ProgressButton({ .onPressed = [] {},
                    .styles = ButtonStyles::SECONDARY(),
                    .text = QStringLiteral("Small"),
                    .height = 28,
                    .width = 100 })),
        });
}

// Shows the icon button once per variant and then in single set-ups that differ by padding, style,
// tooltip trigger or a missing action. The loop covers what the variants have in common, and the
// rest are appended one by one.
QWidget* galleryIconButtons()
{
    QList<QWidget*> buttons;
    // The name serves as the caption and as the start of the reported text, so a new variant needs
    // just one more entry here.
    const QList<std::pair<QString, ZtIconButton::Variant>> variants {
        { QStringLiteral("standard"), ZtIconButton::Variant::standard },
        { QStringLiteral("filled"), ZtIconButton::Variant::filled },
        { QStringLiteral("outlined"), ZtIconButton::Variant::outlined },
    };
    for (const auto& [name, variant] : variants) {
        // The filled look gets a white icon to stand out from its fill, the other two a dark one.
        // Both branches are wrapped in an optional so that the conditional has a single type. The
        // name is copied into the callback, as the list it comes from is gone when the button is
        // pressed.
        buttons.append(KitGallery::captioned(name,
            new ZtIconButton({ .variant = variant,
                .icon = MaterialIconFont::icon(MaterialGlyph::edit, Qt::black, 24),
                .onPressed = [name] { KitGallery::report(name + QStringLiteral(" icon button")); },
                .tooltip = QStringLiteral("Edit"),
                .color = variant == ZtIconButton::Variant::filled
                    ? std::optional<QColor>(Qt::white)
                    : std::optional<QColor>(QColor::fromRgba(0xFF1F2A37)) })));
    }
    buttons.append(KitGallery::captioned(QStringLiteral("pink, padding 2"),
        new ZtIconButton({ .icon = MaterialIconFont::icon(MaterialGlyph::powerSettingsNew, Qt::black, 24),
            .onPressed = [] {},
            .color = QColor::fromRgba(0xFFE91C63),
            .padding = QMargins(2, 2, 2, 2) })));
    // The style argument takes a single style, so first() picks one out of the pair. The icon is
    // drawn at 20 to match iconSize.
    buttons.append(KitGallery::captioned(QStringLiteral("PRIMARY_ICON_BUTTON style"),
        new ZtIconButton({ .icon = MaterialIconFont::icon(MaterialGlyph::edit, Qt::black, 20),
            .onPressed = [] {},
            .iconSize = 20,
            .color = Qt::white,
            .style = ButtonStyles::PRIMARY_ICON_BUTTON().first() })));
    // Has a tooltip but no action: the tap trigger makes a press show the text, which would
    // otherwise need the pointer to rest on the button.
    buttons.append(KitGallery::captioned(QStringLiteral("tooltip on tap, no action"),
        new ZtIconButton({ .icon = MaterialIconFont::icon(MaterialGlyph::helpOutline, Qt::black, 24),
            .tooltip = QStringLiteral("Only tells what it is"),
            .triggerMode = ZtIconButton::TriggerMode::tap,
            .color = QColor::fromRgba(0xFF6B7280) })));
    // No onPressed is given, and that alone makes the button disabled.
    buttons.append(KitGallery::captioned(QStringLiteral("disabled"),
        new ZtIconButton({ .variant = ZtIconButton::Variant::filled,
            .icon = MaterialIconFont::icon(MaterialGlyph::edit, Qt::white, 24) })));
    return KitGallery::section(QStringLiteral("Icon buttons"),
        QStringLiteral("ZtIconButton in its three looks, tinted, padded, styled."), buttons);
}

// Shows the wrappers that carry a test id beside their content. The ids share the prefix
// tid_gallery_, and each is used once on the page, so a lookup by id finds a single widget.
QWidget* galleryWrappers()
{
    return KitGallery::section(QStringLiteral("Test-id wrappers"),
        QStringLiteral(
            "ElevatedButtonT (named look, default look, no action), TextButtonT, InkWellT with hover, "
            "TextT."),
        {
            KitGallery::captioned(QStringLiteral("ElevatedButtonT, TERTIARY"),
                new ElevatedButtonT(
                    QStringLiteral("tid_gallery_elevated"), QStringLiteral("Call to action"),
                    [] { KitGallery::report(QStringLiteral("elevated pressed")); },
                    ButtonStyles::TERTIARY().first())),
            KitGallery::captioned(QStringLiteral("ElevatedButtonT, default"),
                new ElevatedButtonT(QStringLiteral("tid_gallery_default"), QStringLiteral("Default"), [] {})),
            KitGallery::captioned(QStringLiteral("ElevatedButtonT, no action"),
                new ElevatedButtonT(QStringLiteral("tid_gallery_off"), QStringLiteral("Inert"), {},
                    ButtonStyles::PRIMARY().first())),
            KitGallery::captioned(QStringLiteral("TextButtonT"),
                new TextButtonT(QStringLiteral("tid_gallery_text"), QStringLiteral("Forgot PIN?"),
                    [] { KitGallery::report(QStringLiteral("text button")); })),
            KitGallery::captioned(QStringLiteral("InkWellT, hover tint"),
                [] {
                    // Built in a lambda that is called on the spot, since the setters need several
                    // statements and the list takes an expression. The inner text gets no id,
                    // because the well around it carries the one to look for.
                    auto* well = new InkWellT(
                        new TextT(std::nullopt, QStringLiteral("  Tap this area  "),
                            KitTextStyle::boldFace(14, QColor::fromRgba(0xFF1F2A37))),
                        [] { KitGallery::report(QStringLiteral("ink well tapped")); },
                        QStringLiteral("tid_gallery_well"));
                    well->setBorderRadius(12);
                    QColor hover = QColor::fromRgba(0xFF008CEA);
                    // Replaces the full alpha of 0xFF with a tenth, so the tint lies lightly over
                    // whatever is behind the well.
                    hover.setAlphaF(0.1f);
                    well->setHoverColor(hover);
                    well->setMinimumHeight(32);
                    return well;
                }()),
            KitGallery::captioned(QStringLiteral("TextT"),
                new TextT(QStringLiteral("tid_gallery_textt"), QStringLiteral("Bold 16 in blue"),
                    KitTextStyle::boldFace(16, QColor::fromRgba(0xFF008CEA)))),
        });
}

// The order here is the order on the page. Each call builds a new set of widgets, and nothing is
// kept between calls.
QWidget* buildGalleryButtonsPage()
{
    return KitGallery::page({ galleryStyleSwatches(true), galleryStyleSwatches(false),
        galleryProgressStates(), galleryIconButtons(), galleryWrappers() });
}
} // namespace

// Constructed during static initialisation, before main() creates the application object. Widgets
// cannot exist that early, so the function is passed and not called here.
const KitGallery::Registration galleryButtonsPage(QStringLiteral("Buttons"), buildGalleryButtonsPage);

} // namespace zentavo
