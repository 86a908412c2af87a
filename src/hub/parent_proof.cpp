#include "hub/parent_proof.h"

#include "hub/hub_streams.h"
#include "model/device_usage_type.h"

#include <algorithm>

namespace zentavo {

bool ParentProof::childrenUse(const std::optional<Device>& device, const HubStreams& streams)
{
    if (!device || device->isPlaceholder())
        return true;
    if (device->fields().deviceUsageType != DeviceUsageType::ONLY_PARENT)
        return true;
    const QList<Avatar> avatars = streams.listOfAvatars.currentValue().value_or(QList<Avatar>());
    const HubStreams::LastSessionByDevice sessions
        = streams.lastSessionByAvatarAndDevice.currentValue().value_or(HubStreams::LastSessionByDevice());
    const QString deviceId = device->id();
    return std::any_of(avatars.begin(), avatars.end(), [&](const Avatar& avatar) {
        if (avatar.isAdmin())
            return false;
        const auto session = sessions.constFind(Pair<QString, QString>(avatar.id(), deviceId));
        return session != sessions.cend() && session.value().has_value();
    });
}

bool ParentProof::switchNeedsProof(
    const std::optional<Device>& device, const std::optional<Avatar>& current, const HubStreams& streams)
{
    if (!current || !current->isAdmin() || current->isPlaceholder())
        return true;
    return childrenUse(device, streams);
}

} // namespace zentavo
