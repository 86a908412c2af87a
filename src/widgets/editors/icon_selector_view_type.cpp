#include "widgets/editors/icon_selector_view_type.h"

namespace zentavo {

QString toString(IconSelectorViewType type)
{
    return type == IconSelectorViewType::POPUP ? QStringLiteral("IconSelectorViewType.POPUP")
                                               : QStringLiteral("IconSelectorViewType.INLINE");
}

} // namespace zentavo
