#pragma once

#include "foundation/outcome.h"

#include <QCoro/QCoroTask>

namespace zentavo {

class DesktopService;

// Whether the companion browser-protection product is installed on this machine. The desktop
// host answers; without the desktop service there is no one to ask.
class OrvaneBridge {
public:
    OrvaneBridge() = delete;

    // No without a desktop service or when the host answers nothing; other host failures are
    // given back.
    [[nodiscard]] static QCoro::Task<Outcome<bool>> isInstalled(DesktopService* desktopService);
};

} // namespace zentavo
