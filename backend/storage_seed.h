#pragma once

#include "cloud/storage_metadata.h"
#include "foundation/outcome.h"

#include <QByteArray>
#include <QString>

namespace zentavo {

class StorageFolder;

// Objects the backend publishes at its first start. What is there already (an earlier start,
// or staff who published their own) is left alone.
class StorageSeed {
public:
    StorageSeed() = delete;

    // Whether the object is missing; an error when the folder cannot tell.
    [[nodiscard]] static Outcome<bool> isAbsent(
        StorageFolder& folder, const QString& bucket, const QString& path);
    // Writes the object when it is missing; true when it wrote it.
    [[nodiscard]] static Outcome<bool> writeIfAbsent(StorageFolder& folder, const QString& bucket,
        const QString& path, const QByteArray& bytes, const StorageMetadata& metadata);
};

} // namespace zentavo
