#pragma once

#include "model/avatar.h"
#include "model/device.h"
#include "model/mode_rule.h"
#include "model/profile.h"
#include "ui/modes/last_mode_action.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace zentavo {

class ModeRuleLookup;
class ProfileService;

// Finds who would be left without a mode if a mode went away, and words the warning.
class LastModeCheckController {
public:
    // Both must outlive the controller.
    LastModeCheckController(const ProfileService& profiles, const ModeRuleLookup& modeRules);

    // The avatars (only the one of `avatarId` when given) whose available modes are exactly
    // this one mode, in the avatars' order. Parents count like children; calendars are not
    // consulted.
    QList<Avatar> getAffectedAvatars(const Profile& mode, const std::optional<Device>& device,
        const QList<Avatar>& avatars, const QList<ModeRule>& rules, const QList<Profile>& modes,
        const std::optional<QString>& avatarId) const;

    // The warning (page "last_mode_check") for the action, with the mode's and the avatars'
    // names filled in.
    static QString buildMessage(
        LastModeAction action, const QString& modeName, const QList<Avatar>& affected);
    // "A", "A & B", "A, B & C".
    static QString joinNames(const QStringList& names);

private:
    const ProfileService& profiles_;
    const ModeRuleLookup& modeRules_;
};

} // namespace zentavo
