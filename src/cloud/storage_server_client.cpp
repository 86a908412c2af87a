#include "cloud/storage_server_client.h"

#include "cloud/http_client.h"
#include "cloud/http_error_codes.h"
#include "cloud/storage_error_codes.h"
#include "cloud/storage_path.h"
#include "foundation/exception.h"
#include "foundation/json_codec.h"

#include <QLoggingCategory>
#include <QUrlQuery>

namespace zentavo {

namespace {

Q_LOGGING_CATEGORY(lcStorageServer, "zentavo.storage.server")

// The one header every request carries; the server reads the caller from it.
constexpr const char* storageAuthorizationHeader = "Authorization";

const QStringList knownStorageCodes = { storage_error::objectNotFound, storage_error::unauthorized,
    storage_error::tooLarge, storage_error::invalidArgument };

Error storageTransportError(const Error& error)
{
    if (error.code() == http_error::cancelled) {
        return Error(storage_error::canceled, QStringLiteral("The request was cancelled"), error.message());
    }
    if (error.code() == http_error::tooLarge) {
        return Error(storage_error::tooLarge, QStringLiteral("The object is larger than allowed"));
    }
    // Refused, timed out, a certificate that is not the pinned one: the server is not reachable.
    return Error(storage_error::unavailable, QStringLiteral("The family's server cannot be reached"),
        error.toString());
}

std::optional<DocumentMap> storageJsonObject(const QByteArray& body)
{
    try {
        const DocumentValue parsed = JsonCodec::parse(body);
        if (parsed.isMap()) {
            return parsed.toMap();
        }
    } catch (const Exception&) {
    }
    return std::nullopt;
}

Outcome<StorageObjectMetadata> storedMetadataOf(const HttpReply& reply)
{
    if (std::optional<Error> error = StorageServerClient::errorOf(reply)) {
        return *error;
    }
    const std::optional<DocumentMap> map = storageJsonObject(reply.body);
    if (!map) {
        return Error(storage_error::unknown, QStringLiteral("The server's answer does not read"));
    }
    return StorageObjectMetadata::fromMap(*map);
}

QStringList storageTextsOf(const DocumentMap& map, const QString& key)
{
    QStringList texts;
    if (const DocumentValue* list = map.find(key); list && list->isList()) {
        for (const DocumentValue& entry : list->toList()) {
            if (entry.isText()) {
                texts.append(entry.toText());
            }
        }
    }
    return texts;
}

} // namespace

StorageServerClient::StorageServerClient(
    HttpClient& http, QUrl endpoint, IdTokenSource idTokens, std::shared_ptr<StorageFolder> cache)
    : http_(http)
    , endpoint_(endpoint.toString(QUrl::FullyEncoded))
    , idTokens_(std::move(idTokens))
    , cache_(std::move(cache))
{
    while (endpoint_.endsWith(QLatin1Char('/'))) {
        endpoint_.chop(1);
    }
}

std::optional<Error> StorageServerClient::errorOf(const HttpReply& reply)
{
    if (reply.status >= 200 && reply.status < 300) {
        return std::nullopt;
    }
    QString code;
    if (const std::optional<DocumentMap> body = storageJsonObject(reply.body)) {
        const DocumentValue error = body->value(QStringLiteral("error"));
        const DocumentValue message
            = error.isMap() ? error.toMap().value(QStringLiteral("message")) : DocumentValue();
        if (message.isText() && knownStorageCodes.contains(message.toText())) {
            code = message.toText();
        }
    }
    if (code.isEmpty()) {
        switch (reply.status) {
        case 400:
            code = storage_error::invalidArgument;
            break;
        case 401:
        case 403:
            code = storage_error::unauthorized;
            break;
        case 404:
            code = storage_error::objectNotFound;
            break;
        case 413:
            code = storage_error::tooLarge;
            break;
        default:
            code = storage_error::unknown;
        }
    }
    return Error(code, QStringLiteral("The family's server refused the storage request"),
        QStringLiteral("status %1").arg(reply.status));
}

QUrl StorageServerClient::bucketUrl(const QString& bucket) const
{
    return QUrl(
        endpoint_ + QStringLiteral("/v0/b/") + storage_path::encodeComponent(bucket) + QStringLiteral("/o"),
        QUrl::StrictMode);
}

QUrl StorageServerClient::objectUrl(const QString& bucket, const QString& path) const
{
    return QUrl(endpoint_ + QStringLiteral("/v0/b/") + storage_path::encodeComponent(bucket)
            + QStringLiteral("/o/") + storage_path::encodeComponent(path),
        QUrl::StrictMode);
}

QCoro::Task<Outcome<HttpReply>> StorageServerClient::send(QByteArray method, QUrl url, QByteArray body,
    QList<QPair<QByteArray, QByteArray>> headers, qint64 maxBodyBytes,
    std::shared_ptr<HttpCancellation> cancellation)
{
    HttpRequest request;
    request.method = std::move(method);
    request.url = std::move(url);
    request.body = std::move(body);
    request.headers = std::move(headers);
    request.maxBodyBytes = maxBodyBytes;
    request.cancellation = std::move(cancellation);
    if (idTokens_) {
        if (const std::optional<QString> token = co_await idTokens_(); token && !token->isEmpty()) {
            request.headers.append(
                { QByteArray(storageAuthorizationHeader), QByteArray("Bearer ") + token->toUtf8() });
        }
    }
    Outcome<HttpReply> reply = co_await http_.send(std::move(request));
    if (!reply.ok()) {
        co_return storageTransportError(reply.error());
    }
    co_return reply;
}

void StorageServerClient::forget(const QString& bucket, const QString& path) const
{
    if (!cache_) {
        return;
    }
    if (const Outcome<void> removed = cache_->remove(bucket, path);
        !removed.ok() && removed.error().code() != storage_error::objectNotFound) {
        qCWarning(lcStorageServer).noquote()
            << "A cached object cannot be dropped:" << removed.error().toString();
    }
}

QCoro::Task<Outcome<StorageObjectMetadata>> StorageServerClient::upload(QString bucket, QString path,
    QByteArray bytes, StorageMetadata metadata, std::shared_ptr<HttpCancellation> cancellation)
{
    if (bytes.size() > maxUploadBytes) {
        co_return Error(storage_error::tooLarge,
            QStringLiteral("The file is larger than the family's server takes"),
            QStringLiteral("%1 bytes").arg(bytes.size()));
    }
    QUrl url = bucketUrl(bucket);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("name"), QString::fromLatin1(QUrl::toPercentEncoding(path)));
    url.setQuery(query);
    QList<QPair<QByteArray, QByteArray>> headers;
    if (metadata.contentType) {
        headers.append({ QByteArray("Content-Type"), metadata.contentType->toUtf8() });
    }
    headers.append(
        { QByteArray(metadataHeader), JsonCodec::serialize(DocumentValue(metadata.toMap())).toBase64() });
    const Outcome<HttpReply> reply = co_await send(
        QByteArray("POST"), url, std::move(bytes), std::move(headers), 0, std::move(cancellation));
    if (!reply.ok()) {
        co_return reply.error();
    }
    // What was cached is the object before this upload.
    forget(bucket, path);
    co_return storedMetadataOf(reply.value());
}

QCoro::Task<Outcome<QByteArray>> StorageServerClient::download(QString bucket, QString path, qint64 maxBytes)
{
    QUrl url = objectUrl(bucket, path);
    url.setQuery(QStringLiteral("alt=media"));
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray cachedTag;
    if (cache_) {
        if (const Outcome<StorageObjectMetadata> cached = cache_->metadata(bucket, path); cached.ok()) {
            cachedTag = cached.value().customMetadata.value(QLatin1String(cachedTagKey)).toUtf8();
        }
    }
    if (!cachedTag.isEmpty()) {
        headers.append({ QByteArray("If-None-Match"), cachedTag });
    }
    const Outcome<HttpReply> reply
        = co_await send(QByteArray("GET"), url, QByteArray(), std::move(headers), maxBytes);
    if (!reply.ok()) {
        co_return reply.error();
    }
    if (reply.value().status == 304 && !cachedTag.isEmpty()) {
        Outcome<QByteArray> cached = cache_->read(bucket, path, maxBytes);
        if (cached.ok() || cached.error().code() == storage_error::tooLarge) {
            co_return cached;
        }
        // The cached copy went missing meanwhile: asked for again, without the tag.
        forget(bucket, path);
        co_return co_await download(std::move(bucket), std::move(path), maxBytes);
    }
    if (std::optional<Error> error = errorOf(reply.value())) {
        if (error->code() == storage_error::objectNotFound || error->code() == storage_error::unauthorized) {
            forget(bucket, path);
        }
        co_return *error;
    }
    const QByteArray tag = reply.value().header("ETag");
    if (cache_ && !tag.isEmpty()) {
        StorageMetadata kept;
        kept.customMetadata.insert(QLatin1String(cachedTagKey), QString::fromUtf8(tag));
        if (const Outcome<StorageObjectMetadata> written
            = cache_->write(bucket, path, reply.value().body, kept);
            !written.ok()) {
            qCWarning(lcStorageServer).noquote()
                << "A downloaded object cannot be cached:" << written.error().toString();
        }
    }
    co_return reply.value().body;
}

QCoro::Task<Outcome<StorageObjectMetadata>> StorageServerClient::metadata(QString bucket, QString path)
{
    QUrl url = objectUrl(bucket, path);
    url.setQuery(QStringLiteral("alt=json"));
    const Outcome<HttpReply> reply = co_await send(QByteArray("GET"), url);
    if (!reply.ok()) {
        co_return reply.error();
    }
    co_return storedMetadataOf(reply.value());
}

QCoro::Task<Outcome<StorageObjectMetadata>> StorageServerClient::updateMetadata(
    QString bucket, QString path, StorageMetadata changes)
{
    QList<QPair<QByteArray, QByteArray>> headers;
    headers.append({ QByteArray("Content-Type"), QByteArray("application/json") });
    const Outcome<HttpReply> reply = co_await send(QByteArray("PATCH"), objectUrl(bucket, path),
        JsonCodec::serialize(DocumentValue(changes.toMap())), std::move(headers));
    if (!reply.ok()) {
        co_return reply.error();
    }
    co_return storedMetadataOf(reply.value());
}

QCoro::Task<Outcome<void>> StorageServerClient::remove(QString bucket, QString path)
{
    const Outcome<HttpReply> reply = co_await send(QByteArray("DELETE"), objectUrl(bucket, path));
    if (!reply.ok()) {
        co_return reply.error();
    }
    if (std::optional<Error> error = errorOf(reply.value())) {
        co_return *error;
    }
    forget(bucket, path);
    co_return Outcome<void>();
}

QCoro::Task<Outcome<StorageFolder::Page>> StorageServerClient::list(
    QString bucket, QString path, int maxResults, std::optional<QString> pageToken)
{
    QUrl url = bucketUrl(bucket);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("prefix"), QString::fromLatin1(QUrl::toPercentEncoding(path)));
    query.addQueryItem(QStringLiteral("maxResults"), QString::number(maxResults));
    if (pageToken) {
        query.addQueryItem(
            QStringLiteral("pageToken"), QString::fromLatin1(QUrl::toPercentEncoding(*pageToken)));
    }
    url.setQuery(query);
    const Outcome<HttpReply> reply = co_await send(QByteArray("GET"), url);
    if (!reply.ok()) {
        co_return reply.error();
    }
    if (std::optional<Error> error = errorOf(reply.value())) {
        co_return *error;
    }
    const std::optional<DocumentMap> body = storageJsonObject(reply.value().body);
    if (!body) {
        co_return Error(storage_error::unknown, QStringLiteral("The server's answer does not read"));
    }
    StorageFolder::Page page;
    page.prefixes = storageTextsOf(*body, QStringLiteral("prefixes"));
    page.items = storageTextsOf(*body, QStringLiteral("items"));
    if (const DocumentValue* next = body->find(QStringLiteral("nextPageToken")); next && next->isText()) {
        page.nextPageToken = next->toText();
    }
    co_return page;
}

} // namespace zentavo
