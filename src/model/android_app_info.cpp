#include "model/android_app_info.h"

#include "model/record_reading.h"

using zentavo::RecordReading::optionalOf;

namespace zentavo {

AndroidAppInfo::AndroidAppInfo(QString id, Fields fields)
    : id_(std::move(id))
    , f_(std::move(fields))
{
}

AndroidAppInfo AndroidAppInfo::fromJson(const QString& id, const DocumentMap& map)
{
    optionalOf<QString>(map, QStringLiteral("categoryId"));
    optionalOf<QString>(map, QStringLiteral("developer"));
    return AndroidAppInfo(id,
        Fields { .name = optionalOf<QString>(map, QStringLiteral("name")),
            .iconUrl = optionalOf<QString>(map, QStringLiteral("iconUrl")),
            .categoryName = optionalOf<QString>(map, QStringLiteral("categoryName")),
            .status = optionalOf<QString>(map, QStringLiteral("status")).value_or(QString()) });
}

} // namespace zentavo
