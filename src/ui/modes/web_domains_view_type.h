#pragma once

#include "foundation/enum_traits.h"

#include <QColor>
#include <QString>

#include <array>
#include <string_view>

namespace zentavo {

// Which of a mode's two web lists a panel, a switch or the domains editor works on.
enum class WebDomainsViewType { BLOCKED, ALLOWED };

template <> struct EnumTraits<WebDomainsViewType> {
    static constexpr std::string_view typeName = "WebDomainsViewType";
    static constexpr std::array<std::string_view, 2> names { "BLOCKED", "ALLOWED" };
};

namespace WebDomainsViewTypes {
// The mode's document keys of the type's domain and category lists.
QString domainsKey(WebDomainsViewType type);
QString categoriesKey(WebDomainsViewType type);
// "blocked_websites_title" or "allowed_websites_title" (page "mode_web").
QString title(WebDomainsViewType type);
// Red for blocked, blue for allowed.
QColor colour(WebDomainsViewType type);
} // namespace WebDomainsViewTypes

} // namespace zentavo
