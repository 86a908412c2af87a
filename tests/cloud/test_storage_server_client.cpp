#include "cloud/claim_names.h"
#include "cloud/firebase_storage.h"
#include "cloud/http_error_codes.h"
#include "cloud/storage_buckets.h"
#include "cloud/storage_error_codes.h"
#include "cloud/storage_folder.h"
#include "cloud/storage_list_result.h"
#include "cloud/storage_server_client.h"
#include "cloud/storage_upload_task.h"
#include "foundation/json_codec.h"
#include "support/cloud/fake_http_client.h"
#include "support/foundation/finish_task.h"

#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

using namespace zentavo;

namespace {

const QString bucket = QStringLiteral("pictures");
const QString endpoint = QStringLiteral("https://family.lan:8443/storage");

QUrl objectAddress(const QString& path)
{
    return QUrl(
        endpoint + QStringLiteral("/v0/b/pictures/o/") + QString::fromLatin1(QUrl::toPercentEncoding(path)));
}

QUrl bucketAddress()
{
    return QUrl(endpoint + QStringLiteral("/v0/b/pictures/o"));
}

QByteArray metadataJson(const QString& path, const QString& token)
{
    StorageObjectMetadata metadata;
    metadata.bucket = bucket;
    metadata.fullPath = path;
    metadata.name = path.section(QLatin1Char('/'), -1);
    metadata.size = 3;
    metadata.contentType = QStringLiteral("image/png");
    metadata.downloadToken = token;
    return JsonCodec::serialize(DocumentValue(metadata.toMap()));
}

} // namespace

// A program's storage on a family's server: FirebaseStorage handing its operations to the server's
// routes, with the signed-in user's token, and reading the server's answers and failures.
class TestStorageServerClient : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void operationsGoToTheServersRoutesWithTheCallersToken();
    void offlineEveryOperationFailsAsUnavailable_data();
    void offlineEveryOperationFailsAsUnavailable();
    void theServersRefusalsReadAsStorageErrors_data();
    void theServersRefusalsReadAsStorageErrors();

private:
    std::shared_ptr<FirebaseStorage> storage();

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<FakeHttpClient> http_;
    std::shared_ptr<StorageFolder> localFolder_;
    std::shared_ptr<StorageServerClient> server_;
};

void TestStorageServerClient::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    http_ = std::make_unique<FakeHttpClient>();
    localFolder_ = std::make_shared<StorageFolder>(dir_->filePath(QStringLiteral("storage")));
    server_ = std::make_shared<StorageServerClient>(
        *http_, QUrl(endpoint),
        []() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("the-id-token"); },
        std::make_shared<StorageFolder>(dir_->filePath(QStringLiteral("storage-cache"))));
}

void TestStorageServerClient::cleanup()
{
    server_.reset();
    localFolder_.reset();
    http_.reset();
}

std::shared_ptr<FirebaseStorage> TestStorageServerClient::storage()
{
    FirebaseStorage::Context context;
    context.folder = localFolder_;
    context.buckets = std::make_shared<StorageBuckets>(
        StorageBuckets { bucket, QStringLiteral("logs"), QStringLiteral("share") });
    context.endpoint = QUrl(endpoint);
    context.principal = [] {
        return Principal::user(
            QStringLiteral("parent"), DocumentMap { { QString::fromLatin1(ClaimNames::accountId), "A" } });
    };
    context.server = server_;
    return std::make_shared<FirebaseStorage>(context, bucket);
}

void TestStorageServerClient::operationsGoToTheServersRoutesWithTheCallersToken()
{
    const QString path = QStringLiteral("avatar/mia.png");
    http_->reply("POST", bucketAddress(), 200, metadataJson(path, QStringLiteral("tok-1")));
    http_->reply("GET", objectAddress(path), 200, "png", { { "ETag", "\"e1\"" } });
    const std::shared_ptr<FirebaseStorage> files = storage();

    StorageMetadata metadata;
    metadata.contentType = QStringLiteral("image/png");
    metadata.customMetadata.insert(QStringLiteral("owner"), QStringLiteral("Mia"));
    const Outcome<StorageTaskSnapshot> uploaded = finish(files->ref(path).putData("png", metadata)->result());
    QVERIFY2(uploaded.ok(), uploaded.ok() ? "" : qPrintable(uploaded.error().toString()));
    QCOMPARE(uploaded.value().metadata->downloadToken, QStringLiteral("tok-1"));
    const HttpRequest& upload = http_->lastRequest();
    QCOMPARE(upload.method, QByteArray("POST"));
    QCOMPARE(QUrlQuery(upload.url).queryItemValue(QStringLiteral("name"), QUrl::FullyDecoded), path);
    QCOMPARE(upload.header("Authorization"), QByteArray("Bearer the-id-token"));
    QCOMPARE(upload.body, QByteArray("png"));
    const DocumentValue sent
        = JsonCodec::parse(QByteArray::fromBase64(upload.header(StorageServerClient::metadataHeader)));
    QCOMPARE(StorageMetadata::fromMap(sent.toMap()), metadata);
    // Nothing is kept on this machine but the server's answer.
    QCOMPARE(localFolder_->metadata(bucket, path).error().code(), storage_error::objectNotFound);

    const Outcome<QByteArray> read = finish(files->ref(path).getData());
    QVERIFY(read.ok());
    QCOMPARE(read.value(), QByteArray("png"));
    QCOMPARE(
        QUrlQuery(http_->lastRequest().url).queryItemValue(QStringLiteral("alt")), QStringLiteral("media"));
    QCOMPARE(http_->lastRequest().header("Authorization"), QByteArray("Bearer the-id-token"));

    // Read again: asked with the tag, answered from the cache when unchanged.
    http_->clearRoutes();
    http_->reply("GET", objectAddress(path), 304, {}, { { "ETag", "\"e1\"" } });
    QCOMPARE(finish(files->ref(path).getData()).value(), QByteArray("png"));
    QCOMPARE(http_->lastRequest().header("If-None-Match"), QByteArray("\"e1\""));

    http_->clearRoutes();
    http_->reply("GET", objectAddress(path), 200, metadataJson(path, QStringLiteral("tok-1")));
    const Outcome<QString> address = finish(files->ref(path).getDownloadURL());
    QVERIFY(address.ok());
    QCOMPARE(
        QUrlQuery(http_->lastRequest().url).queryItemValue(QStringLiteral("alt")), QStringLiteral("json"));
    QCOMPARE(address.value(), files->downloadUrl(path, QStringLiteral("tok-1")));

    http_->reply("GET", bucketAddress(), 200,
        R"({"prefixes": ["web_history/v1/A/old"], "items": ["web_history/v1/A/c.gz"], "nextPageToken": "n2"})");
    const Outcome<StorageListResult> page
        = finish(files->ref(QStringLiteral("web_history/v1/A")).list({ 5, std::nullopt }));
    QVERIFY(page.ok());
    QCOMPARE(page.value().items.size(), 1);
    QCOMPARE(page.value().items.first().fullPath(), QStringLiteral("web_history/v1/A/c.gz"));
    QCOMPARE(page.value().prefixes.first().fullPath(), QStringLiteral("web_history/v1/A/old"));
    QCOMPARE(page.value().nextPageToken, std::optional<QString>(QStringLiteral("n2")));
    const QUrlQuery listQuery(http_->lastRequest().url);
    QCOMPARE(listQuery.queryItemValue(QStringLiteral("prefix"), QUrl::FullyDecoded),
        QStringLiteral("web_history/v1/A"));
    QCOMPARE(listQuery.queryItemValue(QStringLiteral("maxResults")), QStringLiteral("5"));

    http_->reply("DELETE", objectAddress(path), 204);
    QVERIFY(finish(files->ref(path).deleteObject()).ok());
    QCOMPARE(http_->lastRequest().method, QByteArray("DELETE"));
}

void TestStorageServerClient::offlineEveryOperationFailsAsUnavailable_data()
{
    QTest::addColumn<QString>("failure");
    QTest::newRow("unreachable") << http_error::unavailable;
    QTest::newRow("no answer in time") << http_error::timeout;
    QTest::newRow("another certificate") << http_error::tls;
}

void TestStorageServerClient::offlineEveryOperationFailsAsUnavailable()
{
    QFETCH(QString, failure);
    const QString path = QStringLiteral("avatar/mia.png");
    http_->setFallback([failure](const HttpRequest&) -> Outcome<HttpReply> {
        return Error(failure, QStringLiteral("not reached"));
    });
    const std::shared_ptr<FirebaseStorage> files = storage();
    const auto unavailable = [](const auto& outcome) {
        return !outcome.ok() && outcome.error().code() == storage_error::unavailable;
    };
    const std::shared_ptr<StorageUploadTask> task = files->ref(path).putData("png");
    QVERIFY(unavailable(finish(task->result())));
    QCOMPARE(task->snapshot().state, StorageTaskSnapshot::State::Error);
    QCOMPARE(localFolder_->metadata(bucket, path).error().code(), storage_error::objectNotFound);
    QVERIFY(unavailable(finish(files->ref(path).getData())));
    QVERIFY(unavailable(finish(files->ref(path).getMetadata())));
    QVERIFY(unavailable(finish(files->ref(path).getDownloadURL())));
    QVERIFY(unavailable(finish(files->ref(QStringLiteral("web_history/v1/A")).listAll())));
    QVERIFY(unavailable(finish(files->ref(path).deleteObject())));
    StorageMetadata changes;
    changes.contentType = QStringLiteral("image/jpeg");
    QVERIFY(unavailable(finish(files->ref(path).updateMetadata(changes))));
}

void TestStorageServerClient::theServersRefusalsReadAsStorageErrors_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("code");
    QTest::newRow("not found") << 404 << QByteArray(R"({"error":{"code":404,"message":"object-not-found"}})")
                               << storage_error::objectNotFound;
    QTest::newRow("refused") << 403 << QByteArray(R"({"error":{"code":403,"message":"unauthorized"}})")
                             << storage_error::unauthorized;
    QTest::newRow("token refused") << 401 << QByteArray("no") << storage_error::unauthorized;
    QTest::newRow("too large, plain") << 413 << QByteArray("Request too large") << storage_error::tooLarge;
    QTest::newRow("bad path") << 400 << QByteArray(R"({"error":{"code":400,"message":"invalid-argument"}})")
                              << storage_error::invalidArgument;
    QTest::newRow("a code it does not know")
        << 403 << QByteArray(R"({"error":{"message":"canceled"}})") << storage_error::unauthorized;
    QTest::newRow("server failure") << 500 << QByteArray("oops") << storage_error::unknown;
    QTest::newRow("a redirect") << 302 << QByteArray() << storage_error::unknown;
}

void TestStorageServerClient::theServersRefusalsReadAsStorageErrors()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, code);
    http_->setFallback([status, body](const HttpRequest&) -> Outcome<HttpReply> {
        return HttpReply { status, {}, body };
    });
    const std::shared_ptr<FirebaseStorage> files = storage();
    const Outcome<QByteArray> read = finish(files->ref(QStringLiteral("avatar/a.png")).getData());
    QVERIFY(!read.ok());
    QCOMPARE(read.error().code(), code);
    const Outcome<StorageTaskSnapshot> upload
        = finish(files->ref(QStringLiteral("avatar/a.png")).putData("a")->result());
    QVERIFY(!upload.ok());
    QCOMPARE(upload.error().code(), code);
}

QTEST_GUILESS_MAIN(TestStorageServerClient)
#include "test_storage_server_client.moc"
