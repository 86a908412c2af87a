/*
 * Draws a brand-blue mark centred in a box and sized from its shorter side, a goal's as a pixmap
 * and the others as icon font glyphs. The ground around the mark is left as it is.
 */
#include "widgets/images/placeholder_art.h"

#include "widgets/theme/kit_icons.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/material_icon_font.h"

#include <QPainter>

#include <algorithm>

namespace zentavo {

namespace {
constexpr double markShare = 0.42;
constexpr int smallestMark = 20;
constexpr int largestMark = 96;
// An activity's mark: a clipboard with its tick (Material "assignment_turned_in").
constexpr char32_t activityMark = 0xe862;
} // namespace

// The share is cut to whole pixels, then held to the limits: a box of 110 gives 46, one of 40
// gives 16 and so 20, one of 300 gives 126 and so 96.
int PlaceholderArt::markSide(double boxSide)
{
    return std::clamp(int(boxSide * markShare), smallestMark, largestMark);
}

void PlaceholderArt::paint(QPainter& painter, const QRectF& box, Kind kind)
{
    const int side = markSide(std::min(box.width(), box.height()));
    const QRectF mark(box.center().x() - side / 2.0, box.center().y() - side / 2.0, side, side);
    const QColor blue = KitPalette::color(KitPalette::brandBlue);
    switch (kind) {
    case Kind::goal:
        painter.drawPixmap(
            mark.topLeft(), KitIcons::icon(KitIcons::Kind::Goal, blue, side).pixmap(side, side));
        break;
    case Kind::activity:
        MaterialIconFont::paint(painter, mark, activityMark, blue, side);
        break;
    case Kind::picture:
        MaterialIconFont::paint(painter, mark, MaterialGlyph::image, blue, side);
        break;
    }
}

} // namespace zentavo
