#pragma once

namespace zentavo {

class ServiceRegistry;

// The service structs of the parent console's menu pages and of the staff console.
void registerConsoleScreenRows(ServiceRegistry& registry);

} // namespace zentavo
