#pragma once

#include "foundation/exception.h"

namespace zentavo {

// A marker was not drawn because the application is not in the foreground; the map screens
// keep their markers and try again at their next refresh.
class MarkerRenderSkippedException : public Exception {
public:
    MarkerRenderSkippedException();
};

} // namespace zentavo
