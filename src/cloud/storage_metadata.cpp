#include "cloud/storage_metadata.h"

namespace zentavo {

DocumentMap StorageMetadata::toMap() const
{
    DocumentMap map;
    if (contentType) {
        map.insert(QStringLiteral("contentType"), *contentType);
    }
    if (!customMetadata.isEmpty()) {
        DocumentMap custom;
        for (auto it = customMetadata.cbegin(); it != customMetadata.cend(); ++it) {
            custom.insert(it.key(), it.value());
        }
        map.insert(QStringLiteral("customMetadata"), custom);
    }
    if (downloadToken) {
        map.insert(QStringLiteral("downloadToken"), *downloadToken);
    }
    return map;
}

StorageMetadata StorageMetadata::fromMap(const DocumentMap& map)
{
    StorageMetadata metadata;
    if (const DocumentValue* type = map.find(QStringLiteral("contentType")); type && type->isText()) {
        metadata.contentType = type->toText();
    }
    if (const DocumentValue* custom = map.find(QStringLiteral("customMetadata")); custom && custom->isMap()) {
        for (const auto& [key, value] : custom->toMap()) {
            if (value.isText()) {
                metadata.customMetadata.insert(key, value.toText());
            }
        }
    }
    if (const DocumentValue* token = map.find(QStringLiteral("downloadToken")); token && token->isText()) {
        metadata.downloadToken = token->toText();
    }
    return metadata;
}

} // namespace zentavo
