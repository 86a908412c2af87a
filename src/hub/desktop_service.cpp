#include "hub/desktop_service.h"

#include "foundation/clock_source.h"

namespace zentavo {

DesktopService::DesktopService(NativeHost& host)
    : bridge_(host)
{
    bridgeEvents_
        = bridge_.nativeEventsStream().listen([this](const QString& event) { nativeEvents_.add(event); });
}

DesktopService::~DesktopService()
{
    bridgeEvents_.cancel();
}

void DesktopService::setupDesktopWindowsTimer()
{
    bringToFrontTimers_.push_back(
        ClockSource::aligned(bringToFrontIntervalMs, nullptr, [this] { bridge_.moveWindowsToFront(); }));
}

} // namespace zentavo
