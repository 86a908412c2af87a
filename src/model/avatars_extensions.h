#pragma once

#include "model/avatar.h"

#include <QList>
#include <QString>

#include <utility>

namespace zentavo::AvatarsExtensions {

// Each child's id with its name, in the children's order; a later child with the same id
// replaces the earlier one's name in its place.
QList<std::pair<QString, QString>> toMapIdName(const QList<Avatar>& avatars);

} // namespace zentavo::AvatarsExtensions
