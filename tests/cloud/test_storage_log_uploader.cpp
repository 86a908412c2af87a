#include "cloud/claim_names.h"
#include "cloud/firebase_storage.h"
#include "cloud/firebase_storage_provider_impl.h"
#include "cloud/storage_buckets.h"
#include "cloud/storage_error_codes.h"
#include "cloud/storage_folder.h"
#include "cloud/storage_log_uploader.h"
#include "cloud/storage_object_metadata.h"
#include "support/foundation/fake_clock.h"
#include "support/foundation/finish_task.h"

#include <QTemporaryDir>
#include <QTest>

using namespace zentavo;

namespace {

const QString mainBucket = QStringLiteral("main-bucket");
const QString logsBucket = QStringLiteral("logs-bucket");

} // namespace

class TestStorageLogUploader : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FakeClock> clock_;
    std::unique_ptr<QTemporaryDir> dir_;
    std::shared_ptr<FirebaseStorageProviderImpl> provider_;
    Principal principal_;

    void readAsStaff()
    {
        principal_ = Principal::user(QStringLiteral("staff"),
            DocumentMap {
                { QString::fromLatin1(ClaimNames::role), QString::fromLatin1(ClaimNames::superAdminRole) } });
    }

private Q_SLOTS:
    void init()
    {
        clock_ = std::make_unique<FakeClock>();
        dir_ = std::make_unique<QTemporaryDir>();
        FirebaseStorage::Context context;
        context.folder = std::make_shared<StorageFolder>(dir_->filePath(QStringLiteral("storage")));
        context.buckets = std::make_shared<StorageBuckets>(StorageBuckets { mainBucket, logsBucket, {} });
        context.endpoint = QUrl(QStringLiteral("http://127.0.0.1:8780/storage"));
        // A parent of family "acc-1" uploads; staff read the logs back.
        principal_ = Principal::user(QStringLiteral("u-1"),
            DocumentMap { { QString::fromLatin1(ClaimNames::accountId), QStringLiteral("acc-1") } });
        context.principal = [this] { return principal_; };
        provider_ = std::make_shared<FirebaseStorageProviderImpl>(context);
    }

    void cleanup()
    {
        provider_.reset();
        dir_.reset();
        clock_.reset();
    }

    void putsTextIntoTheNamedBucket()
    {
        StorageLogUploader uploader(provider_);
        const QString path = QStringLiteral("zentavo_logs/acc-1/dev-9/02-01-2026_12-50-45.txt");
        const Outcome<void> put = finish(uploader.putBytes(
            logsBucket, path, QByteArray("line one\nline two\n"), QStringLiteral("text/plain")));
        QVERIFY2(put.ok(), put.ok() ? "" : qPrintable(put.error().toString()));

        readAsStaff();
        const Outcome<QByteArray> stored = finish(provider_->storageFor(logsBucket)->getData(path, 1024));
        QCOMPARE(stored.value(), QByteArray("line one\nline two\n"));
        const Outcome<StorageObjectMetadata> metadata
            = finish(provider_->storageFor(logsBucket)->getMetadata(path));
        QCOMPARE(metadata.value().contentType, QStringLiteral("text/plain"));
        QVERIFY(!finish(provider_->storageFor(mainBucket)->getData(path, 1024)).ok());
    }

    void refusalIsReportedAsFailure()
    {
        StorageLogUploader uploader(provider_);
        const Outcome<void> put
            = finish(uploader.putBytes(logsBucket, QStringLiteral("zentavo_logs/acc-2/dev-9/log.txt"),
                QByteArray("x"), QStringLiteral("text/plain")));
        QVERIFY(!put.ok());
        QCOMPARE(put.error().code(), storage_error::unauthorized);
    }
};

QTEST_GUILESS_MAIN(TestStorageLogUploader)
#include "test_storage_log_uploader.moc"
