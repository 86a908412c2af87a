#pragma once

#include <QColor>
#include <QRgb>

// The named colours of the form kit (fields, pickers, markdown views), written 0xAARRGGBB.
// Widgets take their colours from here, never from literals of their own.
namespace zentavo::KitPalette {

inline constexpr QRgb accentBlue = 0xFF008CEA; // focus, cursor, help icons
inline constexpr QRgb errorRed = 0xFFF8290D; // error lines, error outlines, clear icons
inline constexpr QRgb outline = 0xFFE5E7EB; // field outlines at rest
inline constexpr QRgb softOutline = 0xFFF3F4F6; // editor and tag-input outlines
inline constexpr QRgb labelGrey = 0xFF374151; // labels and icons, shown at 70 %
inline constexpr QRgb textGrey = 0xFF474747; // field text; hints at 50 %
inline constexpr QRgb darkText = 0xFF1F2A37; // body text of previews and one-liners
inline constexpr QRgb descriptionGrey = 0xFF5A5A5A; // second lines of switch rows
inline constexpr QRgb linkBlue = 0xFF027CC8; // links in markdown
inline constexpr QRgb switchGreen = 0xFF19B24A; // a switch that is on; check marks
inline constexpr QRgb mutedGrey = 0xFF9CA3AF; // a switch that is off, checkbox borders, radios
inline constexpr QRgb tagBlue = 0xFF3DACF2; // tag chips
inline constexpr QRgb pencilGrey = 0xFFACB5BD; // the edit pencil of markdown previews
inline constexpr QRgb editorError = 0xFFFF4A32; // the error line of the markdown editor
inline constexpr QRgb errorOnDark = 0xFFFFDDD6; // error lines on the program's dark blue grounds
inline constexpr QRgb captionTop = 0xFFF9FAFB; // top of the markdown preview's caption
inline constexpr QRgb white = 0xFFFFFFFF;
inline constexpr QRgb black = 0xFF000000;

// The colours of the kit's pictures, cards and editors.
inline constexpr QRgb brandBlue = 0xFF008CEA;
inline constexpr QRgb darkBlue = 0xFF027CC8;
inline constexpr QRgb badgeBlue = 0xFF3DACF2;
inline constexpr QRgb greyText = 0xB3374151; // RGB (55, 65, 81) at 70 %
inline constexpr QRgb border = 0xFFE5E7EB;
inline constexpr QRgb lightBorder = 0xFFF3F4F6;
inline constexpr QRgb scrollHandle = 0xFFD1D5DB;
inline constexpr QRgb green = 0xFF91C000;
inline constexpr QRgb darkGreen = 0xFF769700;
inline constexpr QRgb orange = 0xFFF58F00;
inline constexpr QRgb red = 0xFFF8290D;
inline constexpr QRgb pink = 0xFFE91C63;
inline constexpr QRgb amber = 0xFFF0B314;
inline constexpr QRgb mapGround = 0xFFE0E0E0; // the map before its tiles
inline constexpr QRgb mapGrid = 0xFFB8BEC6; // the lines of the locally drawn map
inline constexpr QRgb stayNavy = 0xFF1E4395; // the numbered stays of a location history
inline constexpr QRgb navy = 0xFF212537;
inline constexpr QRgb toolkitGrey = 0xFF9E9E9E;
inline constexpr QRgb limeGreen = 0xFFA7D600; // ground of a positive token bonus
inline constexpr QRgb tickGreen = 0xFF9CCB3B; // an approved activity's tick
inline constexpr QRgb moreTokensGreen = 0xFF19B24A; // the child's more-tokens panel
inline constexpr QRgb lockAmber = 0xFFFFC107; // the open padlock of a running session
inline constexpr QRgb staffAmber = 0xFFFFC107; // what only the operator's staff see, and its ground

// The 12 symbol colours of modes, in the order the selectors offer them; avatar backgrounds
// are the same colours at alpha 0x3D (24 %).
inline constexpr QRgb symbolColours[12] = { 0xFFF58F00, 0xFFE0B400, 0xFFC7AD6B, 0xFF19B24A, 0xFF769700,
    0xFF3DACF2, 0xFF008CEA, 0xFF1E4395, 0xFFE91C63, 0xFFFE64A3, 0xFFB76FF7, 0xFF212537 };
inline constexpr QRgb avatarBackgroundAlpha = 0x3D;

// `rgba` with its alpha replaced by `alpha` (0 to 1).
inline QColor withAlpha(QRgb rgba, double alpha)
{
    QColor colour = QColor::fromRgba(rgba);
    colour.setAlphaF(float(alpha));
    return colour;
}

// The colour at `opacity` (0 to 1) of its own alpha.
inline QColor color(QRgb argb, double opacity = 1.0)
{
    QColor result = QColor::fromRgba(argb);
    result.setAlphaF(static_cast<float>(result.alphaF() * opacity));
    return result;
}

// The labels' grey as every label and resting icon shows it.
inline QColor label()
{
    return color(labelGrey, 0.7);
}

// The hint's grey.
inline QColor hint()
{
    return color(textGrey, 0.5);
}

} // namespace zentavo::KitPalette
