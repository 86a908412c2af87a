#include "model/exclusion_date.h"

#include "model/record_reading.h"

#include <QDateTime>
#include <QTimeZone>

namespace zentavo::ExclusionDate {

QString fromLegacyDate(const Timestamp& date)
{
    return QDateTime::fromMSecsSinceEpoch(date.toMillisecondsSinceEpoch() + 43'200'000, QTimeZone::utc())
        .toString(QStringLiteral("yyyy-MM-dd"));
}

std::optional<QString> read(const DocumentMap& entry)
{
    const auto dateString = RecordReading::optionalOf<QString>(entry, QStringLiteral("dateString"));
    const auto date = RecordReading::optionalOf<Timestamp>(entry, QStringLiteral("date"));
    if (dateString)
        return dateString;
    if (date)
        return fromLegacyDate(*date);
    return std::nullopt;
}

} // namespace zentavo::ExclusionDate
