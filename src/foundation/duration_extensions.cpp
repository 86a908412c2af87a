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
    if (wholeDays > 0)
        return QString::number(wholeDays) + QStringLiteral(" days");
    if (hoursPart > 0)
        return QString::number(hoursPart) + QStringLiteral(" hours");
    if (minutesPart > 0)
        return QString::number(minutesPart) + QStringLiteral(" minutes");
    if (secondsPart < 1)
        return QStringLiteral("-");
    return QString::number(secondsPart) + QStringLiteral(" seconds");
}

} // namespace zentavo::DurationExtensions
