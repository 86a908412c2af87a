/*
 * Puts the bundled text exports on the share drive and announces them in one manifest. The two
 * shorter seed forms only turn their input into a list of languages and a payload lookup; the last
 * form does the work. It looks for a manifest, takes over the languages an own one announces,
 * stores a payload for each language still absent and writes the manifest last. With that order a
 * run that fails midway announces no payload that was not stored. Nothing is kept between runs
 * except the manifest itself.
 */
#include "backend/text_export_seeder.h"

#include "backend/storage_seed.h"
#include "cloud/firebase_storage.h"
#include "cloud/localisation_service_new.h"
#include "cloud/storage_folder.h"
#include "foundation/exception.h"
#include "foundation/json_codec.h"
#include "foundation/localisation_payload.h"

#include <QCryptographicHash>

namespace zentavo {

namespace {

// The announced languages of a manifest the seeder published itself; nothing for a manifest
// that is no such object or announces a language elsewhere (staff's own).
std::optional<DocumentMap> ownLocales(const FirebaseStorage& shareDrive, const QByteArray& manifest)
{
    DocumentValue parsed;
    try {
        parsed = JsonCodec::parse(manifest);
    } catch (const Exception&) {
        return std::nullopt;
    }
    if (!parsed.isMap())
        return std::nullopt;
    // A missing, wrongly typed or empty "locales" counts as foreign, so such a manifest is never
    // extended.
    const DocumentValue* locales = parsed.toMap().find(QStringLiteral("locales"));
    if (locales == nullptr || !locales->isMap() || locales->toMap().isEmpty())
        return std::nullopt;
    const DocumentMap announced = locales->toMap();
    // A single entry that fails the test rejects the whole manifest, because its owner is judged
    // as one.
    for (const auto& [languageCode, entry] : announced) {
        const LangEnum language = fromLanguageCode(languageCode);
        // The address is built without a token and compared as a prefix, since the announced
        // address was built with the payload's download token, which is not known here.
        const QString placed = shareDrive.downloadUrl(TextExportSeeder::payloadPath(language), QString());
        const DocumentValue* url = entry.isMap() ? entry.toMap().find(QStringLiteral("url")) : nullptr;
        // The language code must survive the round trip through LangEnum; otherwise a code the
        // enum maps to some other language would be checked against that language's path.
        if (code(language) != languageCode || url == nullptr || !url->isText()
            || !url->toText().startsWith(placed))
            return std::nullopt;
    }
    return announced;
}

} // namespace

QString TextExportSeeder::manifestPath()
{
    return LocalisationServiceNew::manifestPath();
}

QString TextExportSeeder::payloadPath(LangEnum language)
{
    return QStringLiteral("distribution/localisations/") + code(language) + QStringLiteral(".json");
}

Outcome<bool> TextExportSeeder::seed(const FirebaseStorage& shareDrive, const QString& manifestToken)
{
    return seed(shareDrive, manifestToken, LocalisationPayload::announcedLanguages(),
        [](LangEnum language) { return LocalisationPayload::bundledPayload(language); });
}

Outcome<bool> TextExportSeeder::seed(
    const FirebaseStorage& shareDrive, const QString& manifestToken, const QList<Export>& exports)
{
    QList<LangEnum> languages;
    for (const Export& shipped : exports)
        languages.append(shipped.language);
    // The lambda holds exports by reference, which is enough because it is called only before this
    // call returns. If a language is listed twice, the first payload is the one found.
    return seed(shareDrive, manifestToken, languages, [&exports](LangEnum language) {
        for (const Export& shipped : exports) {
            if (shipped.language == language)
                return shipped.payload;
        }
        return QByteArray();
    });
}

Outcome<bool> TextExportSeeder::seed(const FirebaseStorage& shareDrive, const QString& manifestToken,
    const QList<LangEnum>& languages, const std::function<QByteArray(LangEnum)>& payload)
{
    StorageFolder& folder = *shareDrive.context().folder;
    const QString& bucket = shareDrive.bucket();
    const Outcome<bool> absent = StorageSeed::isAbsent(folder, bucket, manifestPath());
    if (!absent.ok())
        return absent;

    DocumentMap locales;
    if (!absent.value()) {
        const Outcome<QByteArray> published = folder.read(bucket, manifestPath(), 0);
        if (!published.ok())
            return published.error();
        const std::optional<DocumentMap> own = ownLocales(shareDrive, published.value());
        // False, not an error: leaving a foreign manifest alone is a normal result.
        if (!own)
            return false;
        locales = *own;
    }

    StorageMetadata json;
    json.contentType = QStringLiteral("application/json");
    bool added = false;
    for (const LangEnum language : languages) {
        // Languages written in this run are in locales too, so a duplicate in the list is skipped.
        // With two of three languages announced, only the third payload is asked for and written,
        // and the new manifest lists three.
        if (locales.contains(code(language)))
            continue;
        const QByteArray bytes = payload(language);
        if (bytes.isEmpty())
            continue;
        const Outcome<StorageObjectMetadata> written
            = folder.write(bucket, payloadPath(language), bytes, json);
        // Payloads stored before the failure stay unannounced, so the next run writes them again.
        if (!written.ok())
            return written.error();
        DocumentMap entry;
        entry.insert(QStringLiteral("hash"),
            QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
        // The token is known only from the result of the write, so the entry cannot be built
        // earlier.
        entry.insert(QStringLiteral("url"),
            shareDrive.downloadUrl(payloadPath(language), written.value().downloadToken));
        locales.insert(code(language), entry);
        added = true;
    }
    // Without a new language the published manifest is not rewritten.
    if (!added)
        return false;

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
