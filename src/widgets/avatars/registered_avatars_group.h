#pragma once

#include "foundation/enum_traits.h"
#include "model/avatar.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zentavo {

// The quick picks of a mode's users: everybody, the children, the parents or nobody. The mode
// view, the mode wizard and a device's users tab offer them in this order.
enum class RegisteredAvatarsGroup { ALL, CHILDREN, PARENTS, NONE };

template <> struct EnumTraits<RegisteredAvatarsGroup> {
    static constexpr std::string_view typeName = "RegisteredAvatarsGroup";
    static constexpr std::array<std::string_view, 4> names { "ALL", "CHILDREN", "PARENTS", "NONE" };
};

namespace RegisteredAvatarsGroupExtension {
// Every group, in the order the pickers list them.
QList<RegisteredAvatarsGroup> values();
// The picker's label (page "edit_mode").
QString title(RegisteredAvatarsGroup group);
// The smart ids ("avat_" + id) of the avatars the group selects, in the avatars' order.
QStringList linkedSmartIds(RegisteredAvatarsGroup group, const QList<Avatar>& avatars);
} // namespace RegisteredAvatarsGroupExtension

} // namespace zentavo
