#pragma once

#include "foundation/enum_traits.h"

#include <QString>

namespace zentavo {

// The levels of log lines; `all` is only the fallback of evaluate(), nothing logs at it.
enum class LogLevel { all, debug, info, warn, error, fatal };

template <> struct EnumTraits<LogLevel> {
    static constexpr std::string_view typeName = "LogLevel";
    static constexpr std::array<std::string_view, 6> names { "all", "debug", "info", "warn", "error",
        "fatal" };
};

namespace LogLevels {

// The level of a stored name, compared exactly; any other text gives `all`.
LogLevel evaluate(const QString& name);
// The console prefix: "⚡ ", "❌ ", "💀 " for warn, error and fatal; empty otherwise.
QString sign(LogLevel level);

} // namespace LogLevels

} // namespace zentavo
