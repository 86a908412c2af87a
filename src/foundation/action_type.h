#pragma once

#include "foundation/enum_traits.h"

#include <QList>
#include <QString>

#include <optional>

namespace zentavo {

// The kinds of device commands and audit events. The wire value is the display text.
enum class ActionType {
    start,
    stop,
    notification,
    emailSent,
    emailValidated,
    preparingSession,
    timeCorrection,
    userChanged,
    modeChanged,
    deviceLogout,
    avatarLogout,
    changeModeRequest,
    activity,
    modeRule,
    recordDeleted
};

template <> struct EnumTraits<ActionType> {
    static constexpr std::string_view typeName = "ActionType";
    static constexpr std::array<std::string_view, 15> names { "start", "stop", "notification", "emailSent",
        "emailValidated", "preparingSession", "timeCorrection", "userChanged", "modeChanged", "deviceLogout",
        "avatarLogout", "changeModeRequest", "activity", "modeRule", "recordDeleted" };
};

// The stored form, with the capitals shown ("Email sent", "Mode Rule").
QString wireValue(ActionType action);

namespace ActionTypeParser {
// The value whose wire value equals the text, ignoring case.
std::optional<ActionType> toActionTypeEnum(const QString& text);
} // namespace ActionTypeParser

} // namespace zentavo
