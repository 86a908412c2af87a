#pragma once

#include "ui/child_dashboard/child_dashboard_pages.h"

namespace zentavo {

// The views the child's dashboard opens or shows that belong to features still to come: each
// a placeholder named after its view with the arguments it was given; those opened in a popup
// or sheet carry a close button.
ChildDashboardPages childDashboardPlaceholderPages();

} // namespace zentavo
