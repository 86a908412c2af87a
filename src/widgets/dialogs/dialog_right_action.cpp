/*
 * Picks the icon colour of a title row action from its role and the kind of head.
 */
#include "widgets/dialogs/dialog_right_action.h"

namespace zentavo {

QColor DialogRightAction::colourFor(IconRole role, bool fullHead)
{
    switch (role) {
    case IconRole::Delete:
        return QColor::fromRgba(0xFFF8290D);
    case IconRole::School:
        return QColor::fromRgba(0xFFB76FF7);
    case IconRole::Download:
        // Outside the full head, download falls through to the dark grey below, as upload does.
        if (fullHead)
            return QColor::fromRgba(0xFF18B24B);
        break;
    case IconRole::Upload:
        if (fullHead)
            return QColor::fromRgba(0xFFF58F00);
        break;
    case IconRole::Other:
        break;
    }
    return QColor::fromRgba(0xFF1F2A37);
}

} // namespace zentavo
