#pragma once

#include <QColor>
#include <QRgb>

namespace zentavo {

// The named colours of the kit's pictures, cards and editors (0xAARRGGBB), one place for each.
namespace KitPalette {
inline constexpr QRgb brandBlue = 0xFF008CEA;
inline constexpr QRgb darkBlue = 0xFF027CC8;
inline constexpr QRgb badgeBlue = 0xFF3DACF2;
inline constexpr QRgb darkText = 0xFF1F2A37;
inline constexpr QRgb greyText = 0xB3374151; // RGB (55, 65, 81) at 70 %
inline constexpr QRgb border = 0xFFE5E7EB;
inline constexpr QRgb lightBorder = 0xFFF3F4F6;
inline constexpr QRgb scrollHandle = 0xFFD1D5DB;
inline constexpr QRgb green = 0xFF91C000;
inline constexpr QRgb darkGreen = 0xFF769700;
inline constexpr QRgb orange = 0xFFF58F00;
inline constexpr QRgb red = 0xFFF8290D;
inline constexpr QRgb pink = 0xFFE91C63;
inline constexpr QRgb navy = 0xFF212537;
inline constexpr QRgb toolkitGrey = 0xFF9E9E9E;
inline constexpr QRgb white = 0xFFFFFFFF;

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
} // namespace KitPalette

} // namespace zentavo
