#pragma once

#include <QString>

namespace zentavo {

// How a picture editor shows: a preview whose edit badge opens the editor in a sheet with
// Cancel and Save, or the editor itself inside a form, reporting every choice at once.
enum class AvatarImageEditViewType { POPUP, INLINE };

// "AvatarImageEditViewType." and the value's name.
QString toString(AvatarImageEditViewType type);

} // namespace zentavo
