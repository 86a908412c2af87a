#pragma once

#include "widgets/navigation/screen_pages.h"

namespace zentavo {

// The views the screen openers show until their screens are built: a placeholder named after
// the view that shows what it was opened with, and a button that closes it.
ScreenPages placeholderScreenPages();

} // namespace zentavo
