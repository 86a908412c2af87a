/*
 * Turns the key of each map entry into a smart id; the avatars themselves are not read.
 */
#include "model/avatar_map_extensions.h"

namespace zentavo::AvatarMapExtensions {

QStringList toAvatarLinkSmartList(const AvatarMap& avatars)
{
    QStringList ids;
    ids.reserve(avatars.size());
    for (const auto& entry : avatars)
        ids.append(Avatar::getSmartId(entry.first));
    return ids;
}

} // namespace zentavo::AvatarMapExtensions
