/*
 * Puts small display widgets on one page in three sections: category tags, a mix of labels, lines,
 * cards and animated icons, and filter chips with section buttons. Each section has its own
 * function, which creates its widgets and returns the finished section, and the page builder joins
 * the three. The sections share no state; what they have in common is a helper for styled text.
 * Widgets that respond to a tap mostly do so through the gallery's report, while some chips have
 * an empty handler and are there for their looks.
 */
#include "kit_gallery.h"

#include "widgets/badges/app_category_tag.h"
#include "widgets/buttons/mv_button_icon.h"
#include "widgets/buttons/numbered_outlined_button_new.h"
#include "widgets/buttons/styled_section_button.h"
#include "widgets/layout/dashed_line.h"
#include "widgets/layout/horizontal_or_line.h"
#include "widgets/layout/mv_card.h"
#include "widgets/text/advanced_tooltip.h"
#include "widgets/text/warning_label.h"
#include "widgets/theme/animated_icon_widget.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QHBoxLayout>
#include <QLabel>

namespace zentavo {

namespace {
// The label has no parent yet. It is given one when a layout or the widget it is passed to takes
// it in, so each call should feed exactly one place.
QLabel* galleryText(const QString& text, const KitTextStyle& style)
{
    auto* label = new QLabel(text);
    style.applyTo(label);
    return label;
}

// Shows the tags with a given colour, with no colours at all and with a ground of their own. The
// tags without colours sit on a dark band, where the look they take by default can be judged.
QWidget* galleryCategoryTags()
{
    auto* dark = new QWidget;
    // A plain child widget does not paint its palette's window colour unless this is set; without
    // it the band would show its parent's background.
    dark->setAutoFillBackground(true);
    QPalette palette = dark->palette();
    // The number is in Qt's alpha, red, green, blue order: 0xFF0E4ED2 is fully opaque with red 14,
    // green 78 and blue 210. The palette is a copy, so it has to be set on the widget again
    // afterwards.
    palette.setColor(QPalette::Window, QColor::fromRgba(0xFF0E4ED2));
    dark->setPalette(palette);
    // This row keeps the layout's default margins, which leaves some of the dark ground visible
    // around the tags. The box for the green tags sets its margins to zero, as it has no ground to
    // show.
    auto* row = new QHBoxLayout(dark);
    row->addWidget(new AppCategoryTag(PlatformEnum::WINDOWS, 12));
    row->addWidget(new AppCategoryTag(PlatformEnum::ANDROID, 3));
    row->addWidget(new AppCategoryTag(PlatformEnum::WEB, 27));
    return KitGallery::section(QStringLiteral("App category tags"),
        QStringLiteral("Platform symbol and count; the web has no symbol but keeps the gap."),
        {
            KitGallery::captioned(QStringLiteral("green, each platform"),
                [] {
                    // The lambda is called on the spot, which lets a box with several children be
                    // written as one list entry. Its row is a separate variable from the row of
                    // the dark band outside.
                    auto* box = new QWidget;
                    auto* row = new QHBoxLayout(box);
                    row->setContentsMargins(0, 0, 0, 0);
                    // Colour and count are the same for all six, so the platform is the one thing
                    // that differs between the tags.
                    for (PlatformEnum platform :
                        { PlatformEnum::WINDOWS, PlatformEnum::MACOS, PlatformEnum::ANDROID,
                            PlatformEnum::IOS, PlatformEnum::WEB, PlatformEnum::ZTBOX })
                        row->addWidget(new AppCategoryTag(platform, 4, QColor::fromRgba(0xFF19B24A)));
                    return box;
                }()),
            KitGallery::captioned(QStringLiteral("no colours, on a dark band"), dark),
            KitGallery::captioned(QStringLiteral("own ground"),
                new AppCategoryTag(PlatformEnum::MACOS, 9, Qt::white, QColor::fromRgba(0xFF008CEA))),
        });
}

// The dashed line and the "or" line are prepared first because they need calls after their
// construction. The other entries are created within the list, through a lambda where a width must
// be set.
QWidget* gallerySmallItems()
{
    auto* dashes = new QWidget;
    // The line has no text or picture to give it a length, so the box around it sets the height of
    // the row.
    dashes->setFixedHeight(120);
    auto* dashRow = new QHBoxLayout(dashes);
    dashRow->setContentsMargins(10, 0, 0, 0);
    dashRow->addWidget(new DashedLine);
    dashRow->addSpacing(20);
    // Aligned to the top, the text stays level with the start of the line; otherwise it would be
    // given the full 120 px and centre itself.
    dashRow->addWidget(
        galleryText(QStringLiteral("places of the day"), KitTextStyle::regular(14)), 0, Qt::AlignTop);
    auto* orLine = new HorizontalOrLine(QStringLiteral("or"));
    orLine->setFixedWidth(320);
    return KitGallery::section(QStringLiteral("Small display items"),
        QStringLiteral(
            "Warning labels, the 'or' line, the dashed connector, small cards and the animated icons "
            "(3 s each)."),
        {
            KitGallery::captioned(QStringLiteral("WarningLabel, default tint"),
                [] {
                    // The second colour is left out here to show the default tint. The label after
                    // this one passes white, a red ground and left alignment instead.
                    auto* w = new WarningLabel(
                        QStringLiteral("The name is already used"), QColor::fromRgba(0xFFF8290D));
                    w->setFixedWidth(300);
                    return w;
                }()),
            KitGallery::captioned(QStringLiteral("WarningLabel, white on red"),
                [] {
                    auto* w = new WarningLabel(
                        QStringLiteral("Blocked"), Qt::white, QColor::fromRgba(0xFFF8290D), Qt::AlignLeft);
                    w->setFixedWidth(200);
                    return w;
                }()),
            KitGallery::captioned(QStringLiteral("HorizontalOrLine"), orLine),
            KitGallery::captioned(QStringLiteral("DashedLine"), dashes),
            KitGallery::captioned(QStringLiteral("MVCard"),
                new MVCard({ .child = galleryText(QStringLiteral("08:00"), KitTextStyle::regular(14)),
                    .onTap = [] { KitGallery::report(QStringLiteral("card tapped")); } })),
            KitGallery::captioned(QStringLiteral("MVButtonIcon"),
                new MVButtonIcon({ .icon = MaterialGlyph::edit,
                    .onTap = [] { KitGallery::report(QStringLiteral("small icon button")); } })),
            KitGallery::captioned(QStringLiteral("rotation"),
                new AnimatedIconWidget(MaterialGlyph::accessTime, QColor::fromRgba(0xFFF58F00), 28,
                    IconAnimationType::rotation)),
            KitGallery::captioned(QStringLiteral("pulse"),
                new AnimatedIconWidget(
                    MaterialGlyph::helpOutline, QColor::fromRgba(0xFFE91C63), 28, IconAnimationType::pulse)),
            KitGallery::captioned(QStringLiteral("bounce"),
                new AnimatedIconWidget(MaterialGlyph::keyboardArrowDown, QColor::fromRgba(0xFF19B24A), 28,
                    IconAnimationType::bounce)),
            KitGallery::captioned(QStringLiteral("AdvancedTooltip"),
                new AdvancedTooltip(QStringLiteral("A **help** text, shown 3 s after a tap."))),
        });
}

// The options are designated initialisers: a field left out keeps its default, and those given
// must follow the order in which the struct declares them. The "neither" chip therefore simply
// omits both count and icon, and the icon chip omits the count.
QWidget* galleryChipsAndSections()
{
    // Used by the selected chip with a count and by the unselected one with neither, so these two
    // differ in state and content but not in colour.
    QColor blue = QColor::fromRgba(0xFF008CEA);
    return KitGallery::section(QStringLiteral("Filter chips and section buttons"),
        QStringLiteral("NumberedOutlinedButtonNew selected and not, with a count, an icon or neither; "
                       "StyledSectionButton with and without a tap, with a footer."),
        {
            KitGallery::captioned(QStringLiteral("selected, count"),
                new NumberedOutlinedButtonNew({ .onTap = [] { KitGallery::report(QStringLiteral("chip")); },
                    .color = blue,
                    .selected = true,
                    .count = 4,
                    .text = QStringLiteral("To approve") })),
            KitGallery::captioned(QStringLiteral("count, not selected"),
                new NumberedOutlinedButtonNew({ .onTap = [] {},
                    .color = QColor::fromRgba(0xFFE91C63),
                    .selected = false,
                    .count = 12,
                    .text = QStringLiteral("Outstanding") })),
            KitGallery::captioned(QStringLiteral("icon"),
                new NumberedOutlinedButtonNew({ .onTap = [] {},
                    .color = QColor::fromRgba(0xFF19B24A),
                    .icon
                    = MaterialIconFont::label(MaterialGlyph::accessTime, QColor::fromRgba(0xFF19B24A), 18),
                    .selected = true,
                    .text = QStringLiteral("Today") })),
            KitGallery::captioned(QStringLiteral("neither"),
                new NumberedOutlinedButtonNew(
                    { .onTap = [] {}, .color = blue, .selected = false, .text = QStringLiteral("All") })),
            KitGallery::captioned(QStringLiteral("section, tappable, footer"),
                [] {
                    // The children are separate labels, here a bold title and a grey line under
                    // it, and the footer is passed in a field of its own. The whole section has a
                    // single tap handler.
                    auto* section = new StyledSectionButton({ .id = QStringLiteral("tid_gallery_section"),
                        .icon = MaterialGlyph::accessTime,
                        .children = { galleryText(QStringLiteral("Daily limits"), KitTextStyle::boldFace(16)),
                            galleryText(QStringLiteral("2 h on school days"),
                                KitTextStyle::regular(14, QColor::fromRgba(0xFF6B7280))) },
                        .footer = galleryText(QStringLiteral("Changed today"),
                            KitTextStyle::regular(12, QColor::fromRgba(0xFF9CA3AF))),
                        .onTap = [] { KitGallery::report(QStringLiteral("section tapped")); } });
                    section->setFixedWidth(340);
                    return section;
                }()),
            KitGallery::captioned(QStringLiteral("section, no tap, grey tile"),
                [] {
                    // No handler, footer or id is given, so this is the plainest form of the
                    // button. Its width equals that of the section above, which makes the two easy
                    // to compare.
                    auto* section = new StyledSectionButton({ .icon = MaterialGlyph::settings,
                        .fallbackIconColor = QColor::fromRgba(0xFF9CA3AF),
                        .children
                        = { galleryText(QStringLiteral("Turned off"), KitTextStyle::boldFace(16)) } });
                    section->setFixedWidth(340);
                    return section;
                }()),
        });
}

// The sections are created from left to right, as the language guarantees for a braced list.
QWidget* buildGalleryDisplayItemsPage()
{
    return KitGallery::page({ galleryCategoryTags(), gallerySmallItems(), galleryChipsAndSections() });
}
} // namespace

// The title is what the gallery receives along with the builder; the widgets themselves are
// created when the builder is called.
const KitGallery::Registration galleryDisplayItemsPage(
    QStringLiteral("Display items"), buildGalleryDisplayItemsPage);

} // namespace zentavo
