#pragma once

#include "model/avatar.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace zentavo::AvatarMapExtensions {

// Children keyed by id, in the map's order.
using AvatarMap = QList<std::pair<QString, Avatar>>;

// The smart ids ("avat_" + id) of the map's keys, in map order.
QStringList toAvatarLinkSmartList(const AvatarMap& avatars);

} // namespace zentavo::AvatarMapExtensions
