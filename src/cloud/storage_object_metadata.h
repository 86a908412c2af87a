#pragma once

#include "foundation/document_map.h"

#include <QMap>
#include <QString>

#include <optional>

namespace zentavo {

// What the storage knows of one stored object.
struct StorageObjectMetadata {
    QString bucket;
    QString fullPath;
    // The last segment of the path.
    QString name;
    qint64 size = 0;
    QString contentType;
    QMap<QString, QString> customMetadata;
    // Milliseconds since the epoch, on the clock source.
    qint64 timeCreatedMs = 0;
    qint64 updatedMs = 0;
    // The token that download addresses of this object carry.
    QString downloadToken;

    DocumentMap toMap() const;
    // Missing or mistyped fields read as their defaults.
    static StorageObjectMetadata fromMap(const DocumentMap& map);

    bool operator==(const StorageObjectMetadata&) const = default;
};

} // namespace zentavo
