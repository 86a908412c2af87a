#pragma once

#include <QColor>
#include <QString>
#include <functional>

class QLabel;
class QWidget;

namespace zentavo {

class FlowLayout;

// The common look of the avatar, mode and device chip lists: chips that wrap like words, a dash
// for an empty list, and each chip a row of a symbol, 4 px and its label, tappable with the
// kit's hover tint.
namespace ChipList {

inline constexpr QRgb textColour = 0xFF1F2A37;
inline constexpr QRgb hoverColour = 0x1A008CEA;
inline constexpr int symbolSize = 20;

// Gives `list` the flow layout its chips go into.
FlowLayout* makeFlow(QWidget* list, int horizontalSpacing, int verticalSpacing);
// The em dash an empty list shows, 14 px, bold or regular.
QLabel* makeEmptyDash(bool bold, QWidget* parent = nullptr);
// A chip: `symbol` (may be nullptr), 4 px, `label`; 4 px left and right, 2 px above and below;
// with `onTap`, a tap area of corner radius 12 and the hover tint.
QWidget* makeChip(QWidget* symbol, QLabel* label, std::function<void()> onTap);

} // namespace ChipList

} // namespace zentavo
