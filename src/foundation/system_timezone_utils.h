#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace zentavo {

// The time zone the operating system is set to, for the device record only; the program's
// own clock never uses it.
class SystemTimezoneUtils {
public:
    SystemTimezoneUtils() = delete;

    // The zone's identifier ("Europe/Kyiv"), or nothing (logged as a warning) when the
    // platform cannot give one.
    [[nodiscard]] static QCoro::Task<std::optional<QString>> read();
};

} // namespace zentavo
