/*
 * Publishes an object only where the folder holds none. The write goes ahead after a lookup has
 * answered object-not-found, and another lookup failure is passed on unchanged.
 */
#include "backend/storage_seed.h"

#include "cloud/storage_error_codes.h"
#include "cloud/storage_folder.h"

namespace zentavo {

Outcome<bool> StorageSeed::isAbsent(StorageFolder& folder, const QString& bucket, const QString& path)
{
    const Outcome<StorageObjectMetadata> existing = folder.metadata(bucket, path);
    if (existing.ok()) {
        return false;
    }
    // Only this code proves absence; a folder that cannot be read must not count as empty, or
    // existing objects could be overwritten.
    if (existing.error().code() != storage_error::objectNotFound) {
        return existing.error();
    }
    return true;
}

Outcome<bool> StorageSeed::writeIfAbsent(StorageFolder& folder, const QString& bucket, const QString& path,
    const QByteArray& bytes, const StorageMetadata& metadata)
{
    const Outcome<bool> absent = isAbsent(folder, bucket, path);
    if (!absent.ok() || !absent.value()) {
        return absent;
    }
    const Outcome<StorageObjectMetadata> written = folder.write(bucket, path, bytes, metadata);
    if (!written.ok()) {
        return written.error();
    }
    return true;
}

} // namespace zentavo
