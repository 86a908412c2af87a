#pragma once

#include "foundation/option.h"
#include "foundation/pair.h"
#include "foundation/timestamp.h"
#include "foundation/tuple.h"
#include "model/avatar.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <optional>

namespace zentavo::AvatarListExtension {

// Last-session times by (avatar id, device id), as the state hub keeps them.
using LastSessionMap = QHash<Tuple<QString, QString>, Option<Timestamp>>;

// The avatars ordered for a choice of user on `deviceId`: the latest session on this device
// first (else the latest on any device), then avatars without a time, parents before trusted
// children before children. Without a map or a device id the list itself is given back.
QList<Avatar> sortByLastSession(const QList<Avatar>& avatars,
    const std::optional<LastSessionMap>& lastSessions, const std::optional<QString>& deviceId);
// The same over the map in the form the state hub publishes it.
QList<Avatar> sortByLastSession(const QList<Avatar>& avatars,
    const std::optional<QHash<Pair<QString, QString>, std::optional<QDateTime>>>& lastSessions,
    const std::optional<QString>& deviceId);

} // namespace zentavo::AvatarListExtension
