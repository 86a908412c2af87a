#pragma once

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
};

} // namespace zentavo
