#pragma once

#include "foundation/document_map.h"

#include <QMap>
#include <QString>

#include <optional>

namespace zentavo {

// What an upload may set on the object it writes.
struct StorageMetadata {
    // Inferred from the object name's extension when none is given.
    std::optional<QString> contentType;
    QMap<QString, QString> customMetadata;
    // The object's download token; a new one is made for an object that has none.
    // Set only where the token is a setting (published manifests).
    std::optional<QString> downloadToken;

    // {"contentType", "customMetadata", "downloadToken"}, each only when set: the form the
    // family's server takes with an upload or a change of metadata.
    DocumentMap toMap() const;
    // Mistyped entries read as unset; custom entries that are not texts are left out.
    static StorageMetadata fromMap(const DocumentMap& map);

    bool operator==(const StorageMetadata&) const = default;
};

} // namespace zentavo
