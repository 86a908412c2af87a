#pragma once

#include "cloud/storage_folder.h"
#include "cloud/storage_metadata.h"
#include "cloud/storage_object_metadata.h"
#include "foundation/outcome.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace zentavo {

class HttpCancellation;
class HttpClient;
struct HttpReply;

// The storage of a family's server: its objects reached over the server's storage routes
// (docs/design.md, "Stored files on a family's server"), each request carrying the signed-in
// user's ID token, so that the server decides by its access rules. Downloads are kept in a cache
// folder of this machine with the server's entity tag, and asked for again with it: an object
// read again comes from the cache when the server says it has not changed. The server is asked
// every time, so the cache never answers for a caller the server would refuse; offline every
// operation fails with "unavailable".
//
// Failures carry storage_error codes, as the storage folder's do.
class StorageServerClient {
public:
    // The signed-in user's ID token, or none when nobody is signed in.
    using IdTokenSource = std::function<QCoro::Task<std::optional<QString>>()>;
    // The largest object the server takes; a larger upload is refused before it is sent.
    static constexpr qint64 maxUploadBytes = 32LL * 1024 * 1024;
    // The header of an upload that carries its metadata (the base64 of StorageMetadata::toMap's JSON).
    static constexpr const char* metadataHeader = "X-Storage-Metadata";
    // The key of the server's entity tag in a cached object's custom metadata.
    static constexpr const char* cachedTagKey = "entityTag";

    // `endpoint`: the storage endpoint on the server, as download addresses name it. `cache`
    // may be none: nothing is kept.
    StorageServerClient(
        HttpClient& http, QUrl endpoint, IdTokenSource idTokens, std::shared_ptr<StorageFolder> cache);

    [[nodiscard]] QCoro::Task<Outcome<StorageObjectMetadata>> upload(QString bucket, QString path,
        QByteArray bytes, StorageMetadata metadata, std::shared_ptr<HttpCancellation> cancellation = {});
    // "too-large" when the object holds more than maxBytes.
    [[nodiscard]] QCoro::Task<Outcome<QByteArray>> download(QString bucket, QString path, qint64 maxBytes);
    [[nodiscard]] QCoro::Task<Outcome<StorageObjectMetadata>> metadata(QString bucket, QString path);
    [[nodiscard]] QCoro::Task<Outcome<StorageObjectMetadata>> updateMetadata(
        QString bucket, QString path, StorageMetadata changes);
    [[nodiscard]] QCoro::Task<Outcome<void>> remove(QString bucket, QString path);
    [[nodiscard]] QCoro::Task<Outcome<StorageFolder::Page>> list(
        QString bucket, QString path, int maxResults, std::optional<QString> pageToken);

    // The storage error a reply of the server's routes stands for; none for a success.
    static std::optional<Error> errorOf(const HttpReply& reply);

private:
    QUrl objectUrl(const QString& bucket, const QString& path) const;
    QUrl bucketUrl(const QString& bucket) const;
    [[nodiscard]] QCoro::Task<Outcome<HttpReply>> send(QByteArray method, QUrl url, QByteArray body = {},
        QList<QPair<QByteArray, QByteArray>> headers = {}, qint64 maxBodyBytes = 0,
        std::shared_ptr<HttpCancellation> cancellation = {});
    void forget(const QString& bucket, const QString& path) const;

    HttpClient& http_;
    QString endpoint_;
    IdTokenSource idTokens_;
    std::shared_ptr<StorageFolder> cache_;
};

} // namespace zentavo
