#include "cloud/storage_object_metadata.h"

namespace zentavo {

DocumentMap StorageObjectMetadata::toMap() const
{
    DocumentMap custom;
    for (auto it = customMetadata.cbegin(); it != customMetadata.cend(); ++it) {
        custom.insert(it.key(), it.value());
    }
    return DocumentMap {
        { QStringLiteral("bucket"), bucket },
        { QStringLiteral("fullPath"), fullPath },
        { QStringLiteral("name"), name },
        { QStringLiteral("size"), size },
        { QStringLiteral("contentType"), contentType },
        { QStringLiteral("customMetadata"), custom },
        { QStringLiteral("timeCreated"), timeCreatedMs },
        { QStringLiteral("updated"), updatedMs },
        { QStringLiteral("downloadToken"), downloadToken },
    };
}

StorageObjectMetadata StorageObjectMetadata::fromMap(const DocumentMap& map)
{
    const auto text = [&map](const char* key) {
        const DocumentValue* value = map.find(QLatin1String(key));
        return value && value->isText() ? value->toText() : QString();
    };
    const auto integer = [&map](const char* key) {
        const DocumentValue* value = map.find(QLatin1String(key));
        return value && value->isInteger() ? value->toInteger() : qint64(0);
    };
    StorageObjectMetadata metadata;
    metadata.bucket = text("bucket");
    metadata.fullPath = text("fullPath");
    metadata.name = text("name");
    metadata.size = integer("size");
    metadata.contentType = text("contentType");
    if (const DocumentValue* custom = map.find(QStringLiteral("customMetadata")); custom && custom->isMap()) {
        for (const auto& [key, value] : custom->toMap()) {
            if (value.isText()) {
                metadata.customMetadata.insert(key, value.toText());
            }
        }
    }
    metadata.timeCreatedMs = integer("timeCreated");
    metadata.updatedMs = integer("updated");
    metadata.downloadToken = text("downloadToken");
    return metadata;
}

} // namespace zentavo
