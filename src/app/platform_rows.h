#pragma once

#include "app/globals_provider.h"

namespace zentavo {

// The program's ground, registered first: the preferences, the cloud clients and the native
// host start-up opened, the desktop service (desktop host only), the log, the clock and its
// timers, the ids, the selection holder, translation, navigation and the system's dialogs and
// browser.
void registerPlatformRows(ServiceRegistry& registry, const GlobalsProvider::Inputs& inputs);

} // namespace zentavo
