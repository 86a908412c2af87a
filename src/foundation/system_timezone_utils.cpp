/*
 * Asks Qt for the zone identifier and turns both failures, an empty answer and a thrown exception,
 * into one message, so a single branch logs the warning and returns nothing.
 */
#include "foundation/system_timezone_utils.h"

#include "foundation/log_service.h"

#include <QTimeZone>

namespace zentavo {

QCoro::Task<std::optional<QString>> SystemTimezoneUtils::read()
{
    QString id;
    QString failure;
    try {
        id = QString::fromUtf8(QTimeZone::systemTimeZoneId());
        if (id.isEmpty())
            failure = QStringLiteral("the system has no time zone identifier");
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!failure.isEmpty()) {
        LogService::instance().warnN(QStringLiteral("Can't read system timezone: ") + failure);
        co_return std::nullopt;
    }
    co_return id;
}

} // namespace zentavo
