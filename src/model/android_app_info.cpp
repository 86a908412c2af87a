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

DocumentMap AndroidAppInfo::forRequest() const
{
    DocumentMap data { { QStringLiteral("status"), f_.status } };
    if (f_.name)
        data.insert(QStringLiteral("name"), *f_.name);
    if (f_.iconUrl)
        data.insert(QStringLiteral("iconUrl"), *f_.iconUrl);
    if (f_.categoryName)
        data.insert(QStringLiteral("categoryName"), *f_.categoryName);
    return data;
}

} // namespace zentavo
