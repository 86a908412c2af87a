/*
 * Maps a role to its title key and text, finds a role by its name, and lists the selectable roles.
 */
#include "foundation/user_type.h"

namespace zentavo {

namespace {

LocKey _loc(const QString& key, const QString& pageKey = QStringLiteral("user_type"))
{
    return LocKey(pageKey, key);
}

} // namespace

LocKey titleKey(UserType type)
{
    switch (type) {
    case UserType::CHILD:
        return _loc(QStringLiteral("child"));
    case UserType::TRUSTED_CHILD:
        return _loc(QStringLiteral("trusted_child"));
    case UserType::ACCOUNT_MANAGER:
        return _loc(QStringLiteral("account_manager"));
    }
    // Taken only by a value outside the three enumerators; the named roles have returned above.
    return _loc(valueName(type).toLower());
}

QString title(UserType type)
{
    return titleKey(type).text();
}

std::optional<UserType> UserTypeParser::toUserTypeEnum(const QString& text)
{
    // The text is lowered once and kept in the capture, so "Child" and "CHILD" both find CHILD.
    return findEnum<UserType>(
        [lowered = text.toLower()](UserType type) { return valueName(type).toLower() == lowered; });
}

QList<UserType> UserTypeEnum::getAllowedTypes(UserType type)
{
    QList<UserType> types { UserType::CHILD, UserType::TRUSTED_CHILD, UserType::ACCOUNT_MANAGER };
    // The three named roles leave the list as it is.
    if (!types.contains(type))
        types.append(type);
    return types;
}

} // namespace zentavo
