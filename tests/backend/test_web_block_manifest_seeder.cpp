#include "backend/web_block_manifest_seeder.h"
#include "cloud/storage_folder.h"
#include "foundation/json_codec.h"
#include "model/web_block_category.h"
#include "support/backend/storage_backend_fixture.h"

using namespace zentavo;

namespace {

const QString token = QStringLiteral("c3e1b8d4-6a2f-4f7e-9b05-71d2a4e8f390");

} // namespace

// The catalogue manifest published at the first start and read back by the address the
// catalogue service builds: the storage's download address with the token of the settings.
class TestWebBlockManifestSeeder : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<StorageBackendFixture> f_;

    QUrl address(const QString& withToken) const
    {
        return QUrl(f_->shareDrive->downloadUrl(WebBlockManifestSeeder::manifestPath(), withToken));
    }

private Q_SLOTS:
    void init() { f_ = std::make_unique<StorageBackendFixture>(); }
    void cleanup() { f_.reset(); }

    void publishedCatalogueIsReadableWithTheTokenOnly()
    {
        const Outcome<bool> seeded = WebBlockManifestSeeder::seed(*f_->shareDrive, token);
        QVERIFY(seeded.ok());
        QVERIFY(seeded.value());

        const Outcome<HttpReply> reply = f_->fetch(address(token));
        QVERIFY(reply.ok());
        QCOMPARE(reply.value().status, 200);
        // No rule lists ship, so no category is offered that nothing would enforce.
        QVERIFY(JsonCodec::parse(reply.value().body).toMap().value(QStringLiteral("categories")).isList());
        QVERIFY(WebBlockCategory::parseWebBlockManifest(reply.value().body).isEmpty());

        const Outcome<HttpReply> refused
            = f_->fetch(address(QStringLiteral("00000000-0000-4000-8000-000000000000")));
        QVERIFY(!refused.ok() || refused.value().status != 200);
    }

    void aPublishedCatalogueIsLeftAlone()
    {
        const QByteArray staff
            = QByteArrayLiteral("{\"categories\":[{\"id\":\"adult\",\"version\":3,\"ruleCount\":120}]}");
        StorageMetadata metadata;
        metadata.downloadToken = token;
        QVERIFY(
            f_->backend->storageFolder()
                ->write(f_->shareDrive->bucket(), WebBlockManifestSeeder::manifestPath(), staff, metadata)
                .ok());

        const Outcome<bool> seeded = WebBlockManifestSeeder::seed(*f_->shareDrive, token);
        QVERIFY(seeded.ok());
        QVERIFY(!seeded.value());
        const Outcome<HttpReply> reply = f_->fetch(address(token));
        QVERIFY(reply.ok());
        QCOMPARE(WebBlockCategory::parseWebBlockManifest(reply.value().body).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestWebBlockManifestSeeder)
#include "test_web_block_manifest_seeder.moc"
