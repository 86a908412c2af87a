/*
 * Fills a share drive that has no localisation manifest with the bundled English payload and a
 * manifest whose "locales" map holds the single entry "en". The manifest's absence is the one
 * condition tested and its write comes last, so a run that fails in between is repeated in full by
 * the next call.
 */
#include "backend/english_export_seeder.h"

#include "backend/storage_seed.h"
#include "cloud/firebase_storage.h"
#include "cloud/localisation_service_new.h"
#include "cloud/storage_folder.h"
#include "foundation/json_codec.h"
#include "foundation/localisation_payload.h"

#include <QCryptographicHash>

namespace zentavo {

QString EnglishExportSeeder::manifestPath()
{
    return LocalisationServiceNew::manifestPath();
}

QString EnglishExportSeeder::englishPayloadPath()
{
    return QStringLiteral("distribution/localisations/en.json");
}

Outcome<bool> EnglishExportSeeder::seed(const FirebaseStorage& shareDrive, const QString& manifestToken)
{
    StorageFolder& folder = *shareDrive.context().folder;
    const QString& bucket = shareDrive.bucket();
    const Outcome<bool> absent = StorageSeed::isAbsent(folder, bucket, manifestPath());
    // Returns the lookup's error, or false when the manifest exists; nothing has been written in
    // either case.
    if (!absent.ok() || !absent.value())
        return absent;

    const QByteArray payload = LocalisationPayload::bundledEnglishPayload();
    StorageMetadata json;
    json.contentType = QStringLiteral("application/json");
    const Outcome<StorageObjectMetadata> written = folder.write(bucket, englishPayloadPath(), payload, json);
    if (!written.ok())
        return written.error();

    DocumentMap english;
    // The hash covers the same bytes that were written above, as 64 lower-case hex digits of
    // SHA-256.
    english.insert(QStringLiteral("hash"),
        QString::fromLatin1(QCryptographicHash::hash(payload, QCryptographicHash::Sha256).toHex()));
    // The address needs the download token returned by the write, so the payload must be stored
    // first.
    english.insert(
        QStringLiteral("url"), shareDrive.downloadUrl(englishPayloadPath(), written.value().downloadToken));
    DocumentMap locales;
    locales.insert(QStringLiteral("en"), english);
    DocumentMap manifest;
    manifest.insert(QStringLiteral("locales"), locales);

    StorageMetadata announced = json;
    announced.downloadToken = manifestToken;
    const Outcome<StorageObjectMetadata> published
        = folder.write(bucket, manifestPath(), JsonCodec::serialize(manifest, true), announced);
    if (!published.ok())
        return published.error();
    return true;
}

} // namespace zentavo
