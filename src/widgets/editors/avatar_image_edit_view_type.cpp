/*
 * Turns the view type into its qualified name; a value other than POPUP gives the INLINE text.
 */
#include "widgets/editors/avatar_image_edit_view_type.h"

namespace zentavo {

QString toString(AvatarImageEditViewType type)
{
    return type == AvatarImageEditViewType::POPUP ? QStringLiteral("AvatarImageEditViewType.POPUP")
                                                  : QStringLiteral("AvatarImageEditViewType.INLINE");
}

} // namespace zentavo
