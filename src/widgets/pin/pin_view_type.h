#pragma once

namespace zentavo {

// The two forms of the PIN pad and the forgot-PIN view: a dialog in a popup that closes with
// true on success, or a block inside a screen that reports through callbacks.
enum class PinViewType { POPUP, EMBEDDED };

} // namespace zentavo
