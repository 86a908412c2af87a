#pragma once

namespace zentavo {

// Where the program's window stands in its life: in front and taking input (`resumed`),
// visible without input, hidden, paused in the background, or detached from any view.
enum class AppLifecycleState { resumed, inactive, hidden, paused, detached };

} // namespace zentavo
