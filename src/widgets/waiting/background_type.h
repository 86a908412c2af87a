#pragma once

namespace zentavo {

// The background variants of the sign-in pages (their family picture in full, centred, centred
// at the top, or none); the sign-in pages' background wrapper gives them their look.
enum class BackgroundType { FULL_FAMILY, FULL_FAMILY_CENTER, FULL_FAMILY_CENTER_TOP, NO_IMAGES };

} // namespace zentavo
