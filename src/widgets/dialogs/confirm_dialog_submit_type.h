#pragma once

#include "foundation/enum_traits.h"
#include "widgets/buttons/button_styles.h"

#include <QString>
#include <optional>

namespace zentavo {

// The kind of a confirmation's confirm button.
enum class ConfirmDialogSubmitType {
    YES,
    YES_DELAY,
    DELETE,
    DELETE_DELAY,
    DANGER_YES,
    DANGER_YES_DELAY,
    LOGOUT_DELAY,
    REQUEST_INDIVIDUAL_DELAY,
    SEND,
};

template <> struct EnumTraits<ConfirmDialogSubmitType> {
    static constexpr std::string_view typeName = "ConfirmDialogSubmitType";
    static constexpr std::array<std::string_view, 9> names { "YES", "YES_DELAY", "DELETE", "DELETE_DELAY",
        "DANGER_YES", "DANGER_YES_DELAY", "LOGOUT_DELAY", "REQUEST_INDIVIDUAL_DELAY", "SEND" };
};

// What a submit type (or none, the OK button) gives the confirm button.
struct ConfirmSubmitLook {
    QString label {};
    ButtonStylePair style {};
    bool deleteIcon = false;
    // Held disabled by the countdown.
    bool waits = false;
    // Shows the note that the action cannot be undone.
    bool cannotUndo = false;

    static ConfirmSubmitLook of(std::optional<ConfirmDialogSubmitType> type);
};

} // namespace zentavo
