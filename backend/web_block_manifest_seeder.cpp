/*
 * Builds a manifest whose "categories" list is empty and hands it, as JSON with its metadata, to
 * StorageSeed for writing.
 */
#include "backend/web_block_manifest_seeder.h"

#include "backend/storage_seed.h"
#include "cloud/firebase_storage.h"
#include "foundation/json_codec.h"

namespace zentavo {

QString WebBlockManifestSeeder::manifestPath()
{
    return QStringLiteral("webblock/manifest.json");
}

Outcome<bool> WebBlockManifestSeeder::seed(const FirebaseStorage& storage, const QString& manifestToken)
{
    DocumentMap manifest;
    manifest.insert(QStringLiteral("categories"), DocumentList());
    StorageMetadata metadata;
    metadata.contentType = QStringLiteral("application/json");
    metadata.downloadToken = manifestToken;
    // The folder is dereferenced unchecked, so the storage passed in must have one in its context.
    return StorageSeed::writeIfAbsent(*storage.context().folder, storage.bucket(), manifestPath(),
        JsonCodec::serialize(manifest, true), metadata);
}

} // namespace zentavo
