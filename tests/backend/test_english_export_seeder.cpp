#include "backend/english_export_seeder.h"
#include "backend/local_backend.h"
#include "backend/local_backend_route.h"
#include "cloud/firebase_storage.h"
#include "cloud/localisation_service_new.h"
#include "cloud/storage_buckets.h"
#include "cloud/storage_folder.h"
#include "foundation/json_codec.h"
#include "foundation/localisation_payload.h"
#include "support/foundation/fake_clock.h"
#include "support/foundation/finish_task.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QTest>

using namespace zentavo;

namespace {

const QString manifestToken = QStringLiteral("manifest-token-1");

DocumentMap environment(const QString& token = manifestToken)
{
    return DocumentMap { { QStringLiteral("storageEndpoint"),
                             QStringLiteral("http://127.0.0.1:8780/storage") },
        { QStringLiteral("localisationManifestToken"), token },
        { QStringLiteral("firebase"),
            DocumentMap { { QStringLiteral("storageBucket"), QStringLiteral("pictures") },
                { QStringLiteral("storageBucketLogs"), QStringLiteral("logs") },
                { QStringLiteral("storageBucketShareDrive"), QStringLiteral("share") } } } };
}

} // namespace

// The shipped English texts published on the shared drive and fetched back the way the
// localisation service fetches an export: manifest by the address the settings give, then
// the payload by the manifest's address.
class TestEnglishExportSeeder : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<LocalBackend> m_backend;
    std::unique_ptr<LocalBackendRoute> m_route;
    std::shared_ptr<FirebaseStorage> m_shareDrive;

    Outcome<HttpReply> fetch(const QUrl& url) { return finish(m_route->get(url)); }

private Q_SLOTS:
    void init()
    {
        m_clock = std::make_unique<FakeClock>(1'767'358'245'000);
        m_dir = std::make_unique<QTemporaryDir>();
        const DocumentMap env = environment();
        const StorageBuckets buckets = StorageBuckets::fromSettings(env);
        const QUrl functions(QStringLiteral("http://127.0.0.1:8780/functions"));
        const QUrl storage(QStringLiteral("http://127.0.0.1:8780/storage"));
        auto opened = LocalBackend::open(
            { m_dir->filePath("backend"), functions, QUrl(QStringLiteral("http://127.0.0.1:8780/web")),
                QUrl(QStringLiteral("http://127.0.0.1:8780/auth")), storage, buckets });
        QVERIFY(opened.ok());
        m_backend = opened.takeValue();
        m_route = std::make_unique<LocalBackendRoute>(*m_backend);
        FirebaseStorage::Context context;
        context.folder = m_backend->storageFolder();
        context.buckets = std::make_shared<StorageBuckets>(buckets);
        context.endpoint = storage;
        m_shareDrive = std::make_shared<FirebaseStorage>(context, buckets.shareDrive);
    }

    void cleanup()
    {
        m_shareDrive.reset();
        m_route.reset();
        m_backend.reset();
        m_dir.reset();
        m_clock.reset();
    }

    void publishedTextsAreReachableFromTheSettings()
    {
        const Outcome<bool> seeded = EnglishExportSeeder::seed(*m_shareDrive, manifestToken);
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
        QCOMPARE(english.value(QStringLiteral("hash")).toText(),
            QString::fromLatin1(
                QCryptographicHash::hash(payloadReply.value().body, QCryptographicHash::Sha256).toHex()));

        // Another token does not open the manifest.
        const Outcome<HttpReply> refused
            = fetch(*LocalisationServiceNew::manifestAddress(environment("other")));
        QVERIFY(!refused.ok() || refused.value().status != 200);
    }

    void aPublishedManifestIsLeftAlone()
    {
        const QByteArray staffManifest = QByteArrayLiteral("{\"locales\":{}}");
        StorageMetadata metadata;
        metadata.downloadToken = manifestToken;
        QVERIFY(
            m_backend->storageFolder()
                ->write(m_shareDrive->bucket(), EnglishExportSeeder::manifestPath(), staffManifest, metadata)
                .ok());

        const Outcome<bool> seeded = EnglishExportSeeder::seed(*m_shareDrive, manifestToken);
        QVERIFY(seeded.ok());
        QVERIFY(!seeded.value());
        QCOMPARE(m_backend->storageFolder()
                     ->read(m_shareDrive->bucket(), EnglishExportSeeder::manifestPath(), 0)
                     .value(),
            staffManifest);
        QVERIFY(!m_backend->storageFolder()
                     ->metadata(m_shareDrive->bucket(), EnglishExportSeeder::englishPayloadPath())
                     .ok());
    }
};

QTEST_GUILESS_MAIN(TestEnglishExportSeeder)
#include "test_english_export_seeder.moc"
