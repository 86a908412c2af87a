/*
 * Asks the desktop bridge whether Orvane is installed; without a desktop service the answer is
 * false.
 */
#include "hub/orvane_bridge.h"

#include "hub/desktop_service.h"

namespace zentavo {

QCoro::Task<Outcome<bool>> OrvaneBridge::isInstalled(DesktopService* desktopService)
{
    if (!desktopService)
        co_return false;
    co_return co_await desktopService->desktopNativeBridge().isOrvaneInstalled();
}

} // namespace zentavo
