#pragma once

namespace zentavo {

class ServiceRegistry;

// Hands the screen openers the views of the feature libraries that other features place or
// open by name (the parent home in the parent shell, …).
void registerFeatureViews(ServiceRegistry& services);

} // namespace zentavo
