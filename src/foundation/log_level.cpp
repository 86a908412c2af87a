/*
 * Maps stored level names back to levels and gives console lines their sign.
 */
#include "foundation/log_level.h"

namespace zentavo::LogLevels {

LogLevel evaluate(const QString& name)
{
    for (LogLevel level : enumValues<LogLevel>()) {
        if (valueName(level) == name)
            return level;
    }
    // Reached for an empty, unknown or differently cased name: "WARN" does not match "warn".
    return LogLevel::all;
}

QString sign(LogLevel level)
{
    switch (level) {
    case LogLevel::warn:
        return QStringLiteral("\u26A1 ");
    case LogLevel::error:
        return QStringLiteral("\u274C ");
    case LogLevel::fatal:
        return QStringLiteral("\U0001F480 ");
    default:
        return {};
    }
}

} // namespace zentavo::LogLevels
