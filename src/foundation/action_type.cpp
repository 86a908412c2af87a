#include "foundation/action_type.h"

namespace zentavo {

QString wireValue(ActionType action)
{
    switch (action) {
    case ActionType::start:
        return QStringLiteral("Start");
    case ActionType::stop:
        return QStringLiteral("Stop");
    case ActionType::notification:
        return QStringLiteral("Notification");
    case ActionType::emailSent:
        return QStringLiteral("Email sent");
    case ActionType::emailValidated:
        return QStringLiteral("Email validated");
    case ActionType::preparingSession:
        return QStringLiteral("Preparing session");
    case ActionType::timeCorrection:
        return QStringLiteral("Time correction");
    case ActionType::userChanged:
        return QStringLiteral("User changed");
    case ActionType::modeChanged:
        return QStringLiteral("Mode changed");
    case ActionType::deviceLogout:
        return QStringLiteral("Device logout");
    case ActionType::avatarLogout:
        return QStringLiteral("Avatar logout");
    case ActionType::changeModeRequest:
        return QStringLiteral("Change mode request");
    case ActionType::activity:
        return QStringLiteral("Activity");
    case ActionType::modeRule:
        return QStringLiteral("Mode Rule");
    case ActionType::recordDeleted:
        return QStringLiteral("Record Deleted");
    }
    return {};
}

std::optional<ActionType> ActionTypeParser::toActionTypeEnum(const QString& text)
{
    return findEnum<ActionType>(
        [lowered = text.toLower()](ActionType action) { return wireValue(action).toLower() == lowered; });
}

} // namespace zentavo
