#pragma once

#include "app/globals_provider.h"

namespace zentavo {

// The services over the hub and the store: ratings, analytics, notifications, the sign-in,
// the app catalogue, the PIN and quit code, uploads, the session engine (the apps blocker on
// the desktop host, tracking), quizzes, places, pictures and the learning cards' cache.
void registerServiceRows(ServiceRegistry& registry, const GlobalsProvider::Inputs& inputs);

} // namespace zentavo
