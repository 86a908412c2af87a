#pragma once

#include "foundation/value_stream_controller.h"
#include "services/app_lifecycle_state.h"

namespace zentavo {

class LogService;

// The lifecycle state of the program's window, for the platforms that report one. The
// desktop program feeds nothing here, so it never counts as in front.
class AppLifecycleStateService {
public:
    explicit AppLifecycleStateService(LogService& logService);
    AppLifecycleStateService(const AppLifecycleStateService&) = delete;
    AppLifecycleStateService& operator=(const AppLifecycleStateService&) = delete;

    ValueStreamController<AppLifecycleState>& lifecycleState() { return state_; }
    LogService& logService() const { return logService_; }

    // True only while the current state is `resumed`.
    bool isForeground() const;

private:
    LogService& logService_;
    ValueStreamController<AppLifecycleState> state_;
};

} // namespace zentavo
