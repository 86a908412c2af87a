#include "foundation/duration_extensions.h"

namespace zentavo::DurationExtensions {

QString toFriendlyFormat(std::chrono::milliseconds duration)
{
    using namespace std::chrono;
    const qint64 wholeDays = duration_cast<hours>(duration).count() / 24;
    const qint64 wholeHours = duration_cast<hours>(duration).count();
    const qint64 wholeMinutes = duration_cast<minutes>(duration).count();
    const qint64 wholeSeconds = duration_cast<seconds>(duration).count();
    const qint64 hoursPart = wholeHours % 24;
    const qint64 minutesPart = wholeMinutes - wholeHours * 60;
    const qint64 secondsPart = wholeSeconds - wholeMinutes * 60;
    // One of a unit is named in the singular ("1 hour", not "1 hours").
    const auto counted = [](qint64 count, const char* one, const char* many) {
        return QString::number(count) + QLatin1Char(' ') + QLatin1String(count == 1 ? one : many);
    };
    if (wholeDays > 0)
        return counted(wholeDays, "day", "days");
    if (hoursPart > 0)
        return counted(hoursPart, "hour", "hours");
    if (minutesPart > 0)
        return counted(minutesPart, "minute", "minutes");
    if (secondsPart < 1)
        return QStringLiteral("-");
    return counted(secondsPart, "second", "seconds");
}

} // namespace zentavo::DurationExtensions
