#pragma once

#include "foundation/outcome.h"

#include <QCoro/QCoroTask>

namespace zentavo {

class NativeHost;

// Two system functions of the Android program. A desktop host does not have them: the
// companion check answers no there, opening the Wi-Fi settings gives the host's failure.
class AndroidOnlyBridge {
public:
    static inline const QString channel = QStringLiteral("android_system_methods");

    AndroidOnlyBridge() = delete;

    // Yes only for an answer of exactly true; a failure of the platform answers no, any other
    // failure reaches the caller.
    [[nodiscard]] static QCoro::Task<Outcome<bool>> isOrvaneInstalled(NativeHost& host);
    [[nodiscard]] static QCoro::Task<Outcome<void>> openWiFiSettings(NativeHost& host);
};

} // namespace zentavo
