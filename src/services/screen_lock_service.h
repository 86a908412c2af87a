#pragma once

#include "foundation/value_stream_controller.h"

namespace zentavo {

class AppSharedPreferences;

// Whether the screen is locked, for the session engine and the child's dashboard. Nothing
// publishes to it yet, so readers see no value, which counts as unlocked.
class ScreenLockService {
public:
    explicit ScreenLockService(AppSharedPreferences& prefs);

    ValueStreamController<bool>& screenLocked() { return screenLocked_; }
    bool isLocked() const { return screenLocked_.currentValue().value_or(false); }
    // Nothing to release on the desktop.
    void dispose() { }

private:
    AppSharedPreferences& prefs_;
    ValueStreamController<bool> screenLocked_;
};

} // namespace zentavo
