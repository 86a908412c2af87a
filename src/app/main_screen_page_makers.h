#pragma once

#include "ui/main/shell_services.h"
#include "widgets/navigation/desktop_pages.h"
#include "widgets/navigation/web_pages.h"

namespace zentavo {

class ServiceRegistry;

// The desktop main screen over the program's services, with the parent's shell and the child's
// dashboard it chooses between.
DesktopPages::Page desktopMainScreenMaker(ServiceRegistry& services);
// The views the parent's shells show by name: the few the app makes itself, then those the
// features registered with the screen openers (their arguments as plain values, lists and maps
// included), else a placeholder naming the view no feature registered.
ShellServices::View mainShellViews();
// The web parent frame over the program's services.
WebPages::Page webMainScreenMaker(ServiceRegistry& services);

} // namespace zentavo
