/*
 * Ties a logging window to its length in seconds and its label, and finds a window back from a
 * length by comparing it with the length of the listed ones.
 */
#include "ui/devices/logging_time_type.h"

#include "foundation/loc_key.h"

namespace zentavo {

QList<LoggingTimeType> LoggingTimeTypeExtension::values()
{
    return { LoggingTimeType::MINUTE, LoggingTimeType::TEN_MINUTES, LoggingTimeType::HOUR,
        LoggingTimeType::TWENTY_FOUR_HOUR, LoggingTimeType::FORTY_EIGHT_HOUR };
}

qint64 LoggingTimeTypeExtension::value(LoggingTimeType type)
{
    switch (type) {
    case LoggingTimeType::MINUTE:
        return 60;
    case LoggingTimeType::TEN_MINUTES:
        return 600;
    case LoggingTimeType::HOUR:
        return 3600;
    case LoggingTimeType::TWENTY_FOUR_HOUR:
        return 86400;
    case LoggingTimeType::FORTY_EIGHT_HOUR:
        return 172800;
    }
    return 60;
}

QString LoggingTimeTypeExtension::title(LoggingTimeType type)
{
    // Indexed by the enumerator's number, so the order must follow the enum: HOUR is 2 and picks
    // "_1_hour".
    static const char* const keys[] = { "_1_minute", "_10_minutes", "_1_hour", "_24_hour", "_48_hour" };
    return LocKey(QStringLiteral("app_constants"), QString::fromLatin1(keys[int(type)])).text();
}

std::optional<LoggingTimeType> LoggingTimeTypeParser::toLoggingTimeType(qint64 seconds)
{
    // Only an exact length matches: 3600 gives HOUR, 3599 gives none. A type left out of values()
    // could not be found here.
    for (LoggingTimeType type : LoggingTimeTypeExtension::values()) {
        if (LoggingTimeTypeExtension::value(type) == seconds)
            return type;
    }
    return std::nullopt;
}

} // namespace zentavo
