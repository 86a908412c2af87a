/*
 * Works out who would lose their last mode and words the question for the parent.
 * getAffectedAvatars() asks the profile service for the allowed modes of each avatar it considers.
 * buildMessage() takes such a list of avatars, joins their names through joinNames() and puts them
 * with the mode's name into the text for the action. The controller changes no state of its own.
 */
#include "ui/modes/last_mode_check_controller.h"

#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "model/activity.h"
#include "model/mode_allowance.h"
#include "model/session.h"
#include "services/profile_service.h"

namespace zentavo {

LastModeCheckController::LastModeCheckController(
    const ProfileService& profiles, const ModeRuleLookup& modeRules)
    : profiles_(profiles)
    , modeRules_(modeRules)
{
}

QList<Avatar> LastModeCheckController::getAffectedAvatars(const Profile& mode,
    const std::optional<Device>& device, const QList<Avatar>& avatars, const QList<ModeRule>& rules,
    const QList<Profile>& modes, const std::optional<QString>& avatarId) const
{
    QList<Avatar> affected;
    for (const Avatar& avatar : avatars) {
        if (avatarId && avatar.id() != *avatarId)
            continue;
        const QList<ModeAllowance> allowed = profiles_.getAllowedModesForAvatar(
            avatar.id(), device, rules, modes, QList<Activity> {}, QList<Session> {}, modeRules_);
        // Two allowed modes leave one to fall back on, and none means there is nothing to lose, so
        // both cases are skipped.
        if (allowed.size() == 1 && allowed.first().profile().id() == mode.id())
            affected.append(avatar);
    }
    return affected;
}

QString LastModeCheckController::joinNames(const QStringList& names)
{
    // An empty list gives an empty string here, which also keeps names.last() below from running
    // on no element.
    if (names.size() <= 1)
        return names.value(0);
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" & ") + names.last();
}

QString LastModeCheckController::buildMessage(
    LastModeAction action, const QString& modeName, const QList<Avatar>& affected)
{
    QStringList names;
    for (const Avatar& avatar : affected)
        names.append(avatar.name());
    const QString joined = joinNames(names);
    const auto text = [](const char* key) {
        return LocKey(QStringLiteral("last_mode_check"), QString::fromLatin1(key)).text();
    };
    using StringExtensions::inject;
    switch (action) {
    case LastModeAction::DELETE:
        return inject(inject(text("warning_delete"), modeName), joined);
    case LastModeAction::DISABLE:
        return inject(inject(text("warning_disable"), modeName), joined);
    // This text takes three values: the names, the mode, then the names again.
    case LastModeAction::UNLINK:
        return inject(inject(inject(text("warning_unlink"), joined), modeName), joined);
    }
    return {};
}

} // namespace zentavo
