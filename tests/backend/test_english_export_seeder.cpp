/*
 * Seeds the shared drive of a fresh storage backend before each check and tells the two results of
 * EnglishExportSeeder::seed apart. With no manifest stored it returns true, and the test walks
 * from the settings to the manifest and from there to the payload. With a manifest already stored
 * it returns false and writes neither object. The token given to the seeder must equal the one in
 * the settings, because the manifest's address is built from the settings alone.
 */
#include "backend/english_export_seeder.h"
#include "cloud/localisation_service_new.h"
#include "cloud/storage_folder.h"
#include "foundation/json_codec.h"
#include "foundation/localisation_payload.h"
#include "support/backend/storage_backend_fixture.h"

#include <QCryptographicHash>

using namespace zentavo;

namespace {

const QString manifestToken = QStringLiteral("manifest-token-1");

DocumentMap environment(const QString& token = manifestToken)
{
    DocumentMap settings = StorageBackendFixture::settings();
    settings.insert(QStringLiteral("localisationManifestToken"), token);
    return settings;
}

} // namespace

// The shipped English texts published on the shared drive and fetched back the way the
// localisation service fetches an export: manifest by the address the settings give, then
// the payload by the manifest's address.
class TestEnglishExportSeeder : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<StorageBackendFixture> f_;

    Outcome<HttpReply> fetch(const QUrl& url) { return f_->fetch(url); }

private Q_SLOTS:
    void init() { f_ = std::make_unique<StorageBackendFixture>(); }
    void cleanup() { f_.reset(); }

    void publishedTextsAreReachableFromTheSettings()
    {
        // The conditional in the message keeps error() from being called on an outcome that
        // succeeded.
        const Outcome<bool> seeded = EnglishExportSeeder::seed(*f_->shareDrive, manifestToken);
        QVERIFY2(seeded.ok(), qPrintable(seeded.ok() ? QString() : seeded.error().toString()));
        QVERIFY(seeded.value());

        const std::optional<QUrl> address = LocalisationServiceNew::manifestAddress(environment());
        QVERIFY(address.has_value());
        const Outcome<HttpReply> manifestReply = fetch(*address);
        QVERIFY(manifestReply.ok());
        QCOMPARE(manifestReply.value().status, 200);
        const DocumentMap english = JsonCodec::parse(manifestReply.value().body)
                                        .toMap()
                                        .value(QStringLiteral("locales"))
                                        .toMap()
                                        .value(QStringLiteral("en"))
                                        .toMap();

        const Outcome<HttpReply> payloadReply = fetch(QUrl(english.value(QStringLiteral("url")).toText()));
        QVERIFY(payloadReply.ok());
        QCOMPARE(payloadReply.value().status, 200);
        QCOMPARE(payloadReply.value().body, LocalisationPayload::bundledEnglishPayload());
        // The manifest's hash is the lowercase hex SHA-256 of the payload's bytes as served, so a
        // change to the body alone breaks this match.
        QCOMPARE(english.value(QStringLiteral("hash")).toText(),
            QString::fromLatin1(
                QCryptographicHash::hash(payloadReply.value().body, QCryptographicHash::Sha256).toHex()));

        // Another token does not open the manifest.
        const Outcome<HttpReply> refused
            = fetch(*LocalisationServiceNew::manifestAddress(environment("other")));
        // A refusal may come as a failed outcome or as a reply other than 200. The failed case is
        // tested first, so value() is read only when there is one.
        QVERIFY(!refused.ok() || refused.value().status != 200);
    }

    void aPublishedManifestIsLeftAlone()
    {
        // Valid JSON that names no language, so a manifest written over it would differ in the
        // byte comparison below.
        const QByteArray staffManifest = QByteArrayLiteral("{\"locales\":{}}");
        StorageMetadata metadata;
        metadata.downloadToken = manifestToken;
        QVERIFY(f_->backend->storageFolder()
                    ->write(f_->shareDrive->bucket(), EnglishExportSeeder::manifestPath(), staffManifest,
                        metadata)
                    .ok());

        const Outcome<bool> seeded = EnglishExportSeeder::seed(*f_->shareDrive, manifestToken);
        QVERIFY(seeded.ok());
        QVERIFY(!seeded.value());
        QCOMPARE(f_->backend->storageFolder()
                     ->read(f_->shareDrive->bucket(), EnglishExportSeeder::manifestPath(), 0)
                     .value(),
            staffManifest);
        // The missing payload shows that seeding stopped before its first write, not merely before
        // the manifest.
        QVERIFY(!f_->backend->storageFolder()
                     ->metadata(f_->shareDrive->bucket(), EnglishExportSeeder::englishPayloadPath())
                     .ok());
    }
};

QTEST_GUILESS_MAIN(TestEnglishExportSeeder)
#include "test_english_export_seeder.moc"
