#pragma once

namespace zentavo {

class ServiceRegistry;

// The services over the family's records in the store and the backend's functions, each
// reading the selection from the holder.
void registerStoreRows(ServiceRegistry& registry);

} // namespace zentavo
