#pragma once

#include "foundation/enum_traits.h"

#include <QList>
#include <QString>
#include <optional>

namespace zentavo {

// The length of a box device's debug logging window.
enum class LoggingTimeType { MINUTE, TEN_MINUTES, HOUR, TWENTY_FOUR_HOUR, FORTY_EIGHT_HOUR };

template <> struct EnumTraits<LoggingTimeType> {
    static constexpr std::string_view typeName = "LoggingTimeType";
    static constexpr std::array<std::string_view, 5> names { "MINUTE", "TEN_MINUTES", "HOUR",
        "TWENTY_FOUR_HOUR", "FORTY_EIGHT_HOUR" };
};

namespace LoggingTimeTypeExtension {
QList<LoggingTimeType> values();
// The length in seconds.
qint64 value(LoggingTimeType type);
// Its label (page "app_constants").
QString title(LoggingTimeType type);
} // namespace LoggingTimeTypeExtension

namespace LoggingTimeTypeParser {
// The window of exactly that many seconds, or none.
std::optional<LoggingTimeType> toLoggingTimeType(qint64 seconds);
} // namespace LoggingTimeTypeParser

} // namespace zentavo
