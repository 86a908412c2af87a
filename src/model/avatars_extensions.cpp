/*
 * Collects id and name pairs by searching the list built so far for each avatar's id. Ids a, b, a
 * named Tom, Ann, Tim give a=Tim, b=Ann.
 */
#include "model/avatars_extensions.h"

#include <algorithm>

namespace zentavo::AvatarsExtensions {

QList<std::pair<QString, QString>> toMapIdName(const QList<Avatar>& avatars)
{
    QList<std::pair<QString, QString>> names;
    for (const Avatar& avatar : avatars) {
        const auto it = std::find_if(
            names.begin(), names.end(), [&avatar](const auto& entry) { return entry.first == avatar.id(); });
        if (it != names.end())
            it->second = avatar.name();
        else
            names.append({ avatar.id(), avatar.name() });
    }
    return names;
}

} // namespace zentavo::AvatarsExtensions
