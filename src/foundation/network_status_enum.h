#pragma once

#include "foundation/enum_traits.h"

namespace zentavo {

// Connectivity as the online-status service publishes it: `active` when a mobile, Wi-Fi or
// Ethernet link is up, `inactive` when none is, `unknown` before anything was reported.
enum class NetworkStatusEnum { active, inactive, unknown };

template <> struct EnumTraits<NetworkStatusEnum> {
    static constexpr std::string_view typeName = "NetworkStatusEnum";
    static constexpr std::array<std::string_view, 3> names { "active", "inactive", "unknown" };
};

} // namespace zentavo
