#pragma once

namespace zentavo {

// What a waiting screen stands on: the program's gradient, a white page, or whatever lies
// behind it.
enum class DesktopBackgroundType { GRADIENT, SOLID_WHITE, TRANSPARENT };

} // namespace zentavo
