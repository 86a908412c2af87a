#pragma once

#include "foundation/enum_traits.h"
#include "foundation/loc_key.h"

#include <QList>
#include <QString>

#include <optional>

namespace zentavo {

// The role of a person or child profile in a family; stored as the value name.
enum class UserType { CHILD, TRUSTED_CHILD, ACCOUNT_MANAGER };

template <> struct EnumTraits<UserType> {
    static constexpr std::string_view typeName = "UserType";
    static constexpr std::array<std::string_view, 3> names { "CHILD", "TRUSTED_CHILD", "ACCOUNT_MANAGER" };
};

// Titles on page "user_type".
LocKey titleKey(UserType type);
QString title(UserType type);

namespace UserTypeParser {
// The value whose name equals the text, ignoring case.
std::optional<UserType> toUserTypeEnum(const QString& text);
} // namespace UserTypeParser

namespace UserTypeEnum {
// CHILD, TRUSTED_CHILD, ACCOUNT_MANAGER, then the given role when it is not among them.
QList<UserType> getAllowedTypes(UserType type);
} // namespace UserTypeEnum

} // namespace zentavo
