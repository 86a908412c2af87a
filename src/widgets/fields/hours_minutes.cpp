/*
 * Splits a text at its colon and turns both halves into whole numbers, or gives nothing.
 */
#include "widgets/fields/hours_minutes.h"

#include <QStringList>

namespace zentavo {

std::optional<HoursMinutes> HoursMinutes::parse(const QString& text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char(':'));
    if (parts.size() != 2)
        return std::nullopt;
    bool hoursOk = false;
    bool minutesOk = false;
    const int hours = parts.at(0).toInt(&hoursOk);
    const int minutes = parts.at(1).toInt(&minutesOk);
    // Minutes have no upper bound: "1:90" passes and comes to 9000 seconds.
    if (!hoursOk || !minutesOk || hours < 0 || minutes < 0)
        return std::nullopt;
    return HoursMinutes { hours, minutes };
}

} // namespace zentavo
