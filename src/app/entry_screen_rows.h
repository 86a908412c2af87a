#pragma once

namespace zentavo {

class ServiceRegistry;

// The service structs of the screens before the main screen: sign-in, onboarding, the web's
// get-started and e-mail link pages, a new PC's set-up, the choice of user and mode, and the
// settings redirect.
void registerEntryScreenRows(ServiceRegistry& registry);

} // namespace zentavo
