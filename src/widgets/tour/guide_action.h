#pragma once

#include "foundation/enum_traits.h"

namespace zentavo {

// A tour step is shown as a popup at its target (`showGuide`), or stands for something the
// user does on the screen and is passed over at once (`doAction`).
enum class GuideAction { showGuide, doAction };

template <> struct EnumTraits<GuideAction> {
    static constexpr std::string_view typeName = "GuideAction";
    static constexpr std::array<std::string_view, 2> names { "showGuide", "doAction" };
};

} // namespace zentavo
