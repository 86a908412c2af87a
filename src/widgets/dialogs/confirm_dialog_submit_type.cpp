/*
 * Maps a submit type, or none, to the label, style and flags of the confirm button, filling the
 * struct by position, so the order of its fields matters to each row.
 */
#include "widgets/dialogs/confirm_dialog_submit_type.h"

#include "foundation/button_text.h"

namespace zentavo {

ConfirmSubmitLook ConfirmSubmitLook::of(std::optional<ConfirmDialogSubmitType> type)
{
    if (!type)
        return { ButtonText::OK(), ButtonStyles::PRIMARY() };
    switch (*type) {
    case ConfirmDialogSubmitType::YES:
        return { ButtonText::YES(), ButtonStyles::PRIMARY() };
    case ConfirmDialogSubmitType::YES_DELAY:
        // The false stands for deleteIcon, so that the true lands on waits; cannotUndo is left at
        // its default.
        return { ButtonText::YES(), ButtonStyles::DANGER(), false, true };
    case ConfirmDialogSubmitType::DELETE:
        return { ButtonText::DELETE(), ButtonStyles::DANGER(), true, false, true };
    case ConfirmDialogSubmitType::DELETE_DELAY:
        // Differs from DELETE just in the countdown.
        return { ButtonText::DELETE(), ButtonStyles::DANGER(), true, true, true };
    case ConfirmDialogSubmitType::DANGER_YES:
        return { ButtonText::YES(), ButtonStyles::DANGER() };
    case ConfirmDialogSubmitType::DANGER_YES_DELAY:
        return { ButtonText::YES(), ButtonStyles::DANGER(), false, true };
    case ConfirmDialogSubmitType::LOGOUT_DELAY:
        return { ButtonText::LOGOUT(), ButtonStyles::DANGER(), false, true };
    case ConfirmDialogSubmitType::REQUEST_INDIVIDUAL_DELAY:
        return { ButtonText::REQUEST_INDIVIDUAL(), ButtonStyles::DANGER(), false, true };
    case ConfirmDialogSubmitType::SEND:
        return { ButtonText::SEND(), ButtonStyles::PRIMARY() };
    }
    // Each enumerator returns above, so this is reached only by a value outside the enum, which
    // gets the same look as no type.
    return { ButtonText::OK(), ButtonStyles::PRIMARY() };
}

} // namespace zentavo
