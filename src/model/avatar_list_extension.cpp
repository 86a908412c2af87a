#include "model/avatar_list_extension.h"

#include <algorithm>

namespace zentavo::AvatarListExtension {

QList<Avatar> sortByLastSession(const QList<Avatar>& avatars,
    const std::optional<LastSessionMap>& lastSessions, const std::optional<QString>& deviceId)
{
    if (!lastSessions || !deviceId)
        return avatars;

    QHash<QString, Timestamp> newest;
    for (auto it = lastSessions->cbegin(); it != lastSessions->cend(); ++it) {
        if (it.value().isNone())
            continue;
        const QString& avatarId = it.key().first();
        const Timestamp time = it.value().value();
        const auto known = newest.constFind(avatarId);
        if (known == newest.cend() || time > known.value())
            newest.insert(avatarId, time);
    }

    const auto lastSeen = [&](const Avatar& avatar) -> std::optional<Timestamp> {
        const auto here = lastSessions->constFind(Tuple<QString, QString>(avatar.id(), *deviceId));
        if (here != lastSessions->cend() && here.value().isSome())
            return here.value().value();
        const auto anywhere = newest.constFind(avatar.id());
        if (anywhere != newest.cend())
            return anywhere.value();
        return std::nullopt;
    };

    QList<std::pair<std::optional<Timestamp>, Avatar>> keyed;
    keyed.reserve(avatars.size());
    for (const Avatar& avatar : avatars)
        keyed.append({ lastSeen(avatar), avatar });
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.first && b.first)
            return *a.first > *b.first;
        if (a.first || b.first)
            return a.first.has_value();
        return static_cast<int>(a.second.userType()) > static_cast<int>(b.second.userType());
    });
    QList<Avatar> sorted;
    sorted.reserve(keyed.size());
    for (const auto& entry : keyed)
        sorted.append(entry.second);
    return sorted;
}

QList<Avatar> sortByLastSession(const QList<Avatar>& avatars,
    const std::optional<QHash<Pair<QString, QString>, std::optional<QDateTime>>>& lastSessions,
    const std::optional<QString>& deviceId)
{
    if (!lastSessions)
        return sortByLastSession(avatars, std::optional<LastSessionMap>(), deviceId);
    LastSessionMap map;
    map.reserve(lastSessions->size());
    for (auto it = lastSessions->cbegin(); it != lastSessions->cend(); ++it) {
        const std::optional<QDateTime>& time = it.value();
        map.insert(Tuple<QString, QString>(it.key().first(), it.key().last()),
            time ? Option<Timestamp>(Timestamp::fromDateTime(*time)) : Option<Timestamp>());
    }
    return sortByLastSession(avatars, map, deviceId);
}

} // namespace zentavo::AvatarListExtension
