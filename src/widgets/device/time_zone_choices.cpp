#include "widgets/device/time_zone_choices.h"

#include <QTimeZone>

#include <algorithm>

namespace zentavo {

bool TimeZoneChoices::isOffsetId(const QByteArray& id)
{
    return id.size() > 3 && id.startsWith("UTC") && (id.at(3) == '+' || id.at(3) == '-');
}

QString TimeZoneChoices::lastPart(const QByteArray& id)
{
    const qsizetype slash = id.lastIndexOf('/');
    return QString::fromUtf8(slash < 0 ? id : id.mid(slash + 1));
}

QString TimeZoneChoices::offsetText(int offsetSeconds)
{
    const int magnitude = offsetSeconds < 0 ? -offsetSeconds : offsetSeconds;
    return QStringLiteral("%1%2:%3")
        .arg(offsetSeconds < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(magnitude / 3600)
        .arg((magnitude % 3600) / 60, 2, 10, QLatin1Char('0'));
}

QList<TimeZoneChoices::Choice> TimeZoneChoices::at(const QDateTime& moment)
{
    QList<Choice> choices;
    const QList<QByteArray> ids = QTimeZone::availableTimeZoneIds();
    choices.reserve(ids.size());
    for (const QByteArray& id : ids) {
        if (isOffsetId(id))
            continue;
        const QTimeZone zone(id);
        if (!zone.isValid())
            continue;
        const int offset = zone.offsetFromUtc(moment);
        choices << Choice { id, lastPart(id) + QStringLiteral(" (") + offsetText(offset) + QLatin1Char(')'),
            offset };
    }
    std::stable_sort(choices.begin(), choices.end(), [](const Choice& a, const Choice& b) {
        if (a.offsetSeconds != b.offsetSeconds)
            return a.offsetSeconds < b.offsetSeconds;
        return lastPart(a.id) < lastPart(b.id);
    });
    return choices;
}

} // namespace zentavo
