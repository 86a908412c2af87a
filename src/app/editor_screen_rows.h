#pragma once

namespace zentavo {

class ServiceRegistry;

// The service structs of the activity, bonus, reward and goal editors (with their picture
// picker), the schedules, and the staff's testing page, component demo and test runner.
void registerEditorScreenRows(ServiceRegistry& registry);

} // namespace zentavo
