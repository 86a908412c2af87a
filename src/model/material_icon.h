#pragma once

#include <QtGlobal>

namespace zentavo::MaterialIcon {

// Icons are stored as code points of the "MaterialIcons" font; the defaults of new records
// are chosen here once.
inline constexpr qint64 cardGiftcardOutlined = 0xe8f6;
inline constexpr qint64 checkCircleOutline = 0xe92d;
inline constexpr qint64 starOutline = 0xf06f;

} // namespace zentavo::MaterialIcon
