/*
 * Turns a quick pick into a label and into the ids it selects, with no state between calls.
 */
#include "widgets/avatars/registered_avatars_group.h"

#include "foundation/loc_key.h"

namespace zentavo::RegisteredAvatarsGroupExtension {

QList<RegisteredAvatarsGroup> values()
{
    return { RegisteredAvatarsGroup::ALL, RegisteredAvatarsGroup::CHILDREN, RegisteredAvatarsGroup::PARENTS,
        RegisteredAvatarsGroup::NONE };
}

QString title(RegisteredAvatarsGroup group)
{
    const auto text = [](const char* key) {
        return LocKey(QStringLiteral("edit_mode"), QString::fromLatin1(key)).text();
    };
    switch (group) {
    case RegisteredAvatarsGroup::ALL:
        return text("select_any");
    case RegisteredAvatarsGroup::CHILDREN:
        return text("select_children");
    case RegisteredAvatarsGroup::PARENTS:
        return text("select_parents");
    case RegisteredAvatarsGroup::NONE:
        return text("select_none");
    }
    // Reached by a value outside the enum; without a default label a compiler can warn when a new
    // group has no case.
    return {};
}

QStringList linkedSmartIds(RegisteredAvatarsGroup group, const QList<Avatar>& avatars)
{
    QStringList ids;
    for (const Avatar& avatar : avatars) {
        // isAdmin() splits the avatars in two, so CHILDREN and PARENTS never overlap and together
        // equal ALL. NONE matches no term: with one admin and two others the groups give 3, 2, 1
        // and 0 ids.
        const bool chosen = group == RegisteredAvatarsGroup::ALL
            || (group == RegisteredAvatarsGroup::CHILDREN && !avatar.isAdmin())
            || (group == RegisteredAvatarsGroup::PARENTS && avatar.isAdmin());
        if (chosen)
            ids.append(Avatar::getSmartId(avatar.id()));
    }
    return ids;
}

} // namespace zentavo::RegisteredAvatarsGroupExtension
