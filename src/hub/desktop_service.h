#pragma once

#include "foundation/stream.h"
#include "foundation/stream_controller.h"
#include "foundation/stream_subscription.h"
#include "foundation/timer_handle.h"
#include "hub/desktop_native_bridge.h"

#include <QString>

#include <vector>

namespace zentavo {

class NativeHost;

// Owns the bridge to the native host for the program's lifetime, passes the host's events on
// to any number of listeners, and keeps the program's windows in front.
class DesktopService {
public:
    static constexpr qint64 bringToFrontIntervalMs = 5000;

    explicit DesktopService(NativeHost& host);
    ~DesktopService();
    DesktopService(const DesktopService&) = delete;
    DesktopService& operator=(const DesktopService&) = delete;

    DesktopNativeBridge& desktopNativeBridge() { return bridge_; }

    // Every host event, unchanged and in arrival order, from the moment a listener listens.
    Stream<QString> nativeEvents() const { return nativeEvents_.stream(); }

    // Starts a 5 s timer that asks the host to bring the windows to front, for the rest of
    // the program's life. Each call starts another timer.
    void setupDesktopWindowsTimer();

private:
    DesktopNativeBridge bridge_;
    StreamController<QString> nativeEvents_;
    StreamSubscription bridgeEvents_;
    std::vector<TimerHandle> bringToFrontTimers_;
};

} // namespace zentavo
