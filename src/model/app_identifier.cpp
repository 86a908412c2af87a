#include "model/app_identifier.h"

#include "foundation/document_cast.h"
#include "foundation/text_form.h"
#include "model/record_reading.h"

namespace zentavo {

using RecordReading::optionalOf;

AppIdentifier::AppIdentifier(QString identifier, std::optional<QString> name, std::optional<QString> deviceId)
    : identifier_(std::move(identifier))
    , name_(std::move(name))
    , deviceId_(std::move(deviceId))
{
}

AppIdentifier AppIdentifier::fromDocumentSnapshot(const DocumentMap& map)
{
    return AppIdentifier(optionalOf<QString>(map, QStringLiteral("identifier")).value_or(QString()),
        optionalOf<QString>(map, QStringLiteral("name")),
        optionalOf<QString>(map, QStringLiteral("deviceId")));
}

DocumentMap AppIdentifier::forRequest() const
{
    return DocumentMap { { QStringLiteral("name"), toDocumentValue(name_) },
        { QStringLiteral("identifier"), identifier_ },
        { QStringLiteral("deviceId"), toDocumentValue(deviceId_) } };
}

QString AppIdentifier::toString() const
{
    return QStringLiteral("AppIdentifier(name: ") + textFormOf(name_) + QStringLiteral(", identifier: ")
        + identifier_ + QStringLiteral(", deviceId: ") + textFormOf(deviceId_) + QLatin1Char(')');
}

} // namespace zentavo
