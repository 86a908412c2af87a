#pragma once

namespace zentavo {

class ServiceRegistry;

// The hub: the selected family's records and streams, over every record service above.
void registerHubRows(ServiceRegistry& registry);

} // namespace zentavo
