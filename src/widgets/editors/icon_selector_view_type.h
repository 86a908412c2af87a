#pragma once

#include <QString>

namespace zentavo {

// How the symbol selector shows: a preview whose edit badge opens it in a sheet with Cancel
// and Apply, or the selector itself, reporting every tap.
enum class IconSelectorViewType { POPUP, INLINE };

// "IconSelectorViewType." and the value's name.
QString toString(IconSelectorViewType type);

} // namespace zentavo
