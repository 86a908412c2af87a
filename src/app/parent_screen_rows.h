#pragma once

namespace zentavo {

class ServiceRegistry;

// The service structs of the PIN pad, the splash and the parent's screens: the home, learning
// cards, app categories, mode rules, users and their settings, modes, goals, the ledger,
// activities, a child's details, sessions, devices and maps.
void registerParentScreenRows(ServiceRegistry& registry);

} // namespace zentavo
