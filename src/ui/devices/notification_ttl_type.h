#pragma once

#include "foundation/enum_traits.h"

#include <QList>
#include <QString>

namespace zentavo {

// How long a staff member's test notification stays deliverable.
enum class NotificationTtlType { ONE_MINUTE, TEN_MINUTES, THIRTY_MINUTES, ONE_HOUR, TWENTY_FOUR_HOUR };

template <> struct EnumTraits<NotificationTtlType> {
    static constexpr std::string_view typeName = "NotificationTtlType";
    static constexpr std::array<std::string_view, 5> names { "ONE_MINUTE", "TEN_MINUTES", "THIRTY_MINUTES",
        "ONE_HOUR", "TWENTY_FOUR_HOUR" };
};

namespace NotificationTtlTypeExtension {
QList<NotificationTtlType> values();
// The lifetime in seconds.
qint64 value(NotificationTtlType type);
// Its label (page "app_constants").
QString title(NotificationTtlType type);
} // namespace NotificationTtlTypeExtension

} // namespace zentavo
