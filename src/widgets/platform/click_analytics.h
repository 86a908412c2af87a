#pragma once

#include "foundation/document_map.h"
#include "foundation/ga_events.h"

namespace zentavo {

// Where production builds send the clicks of elements with a test id. The analytics service
// installs itself; before that, clicks are not logged.
class ClickAnalytics {
public:
    virtual ~ClickAnalytics() = default;
    // Started and not awaited; the service handles its own failures.
    virtual void logEvent(GaEvents event, const DocumentMap& parameters) = 0;

    static ClickAnalytics* instance();
    // The caller keeps ownership; nullptr uninstalls.
    static void install(ClickAnalytics* analytics);
};

} // namespace zentavo
