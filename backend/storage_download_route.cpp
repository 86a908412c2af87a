#include "backend/storage_download_route.h"

#include "backend/function_call.h"
#include "backend/token_service.h"
#include "cloud/storage_access_rules.h"
#include "cloud/storage_error_codes.h"
#include "cloud/storage_folder.h"

#include <QUrlQuery>

namespace zentavo {

namespace {

const QString bucketMarker = QStringLiteral("/v0/b/");
const QString objectMarker = QStringLiteral("/o/");

HttpReply failure(int status, const QString& code)
{
    return FunctionCall::json(status,
        DocumentMap { { QStringLiteral("error"),
            DocumentMap { { QStringLiteral("code"), status }, { QStringLiteral("message"), code } } } });
}

} // namespace

StorageDownloadRoute::StorageDownloadRoute(
    std::shared_ptr<StorageFolder> folder, StorageBuckets buckets, QUrl endpoint)
    : m_folder(std::move(folder))
    , m_buckets(std::move(buckets))
    , m_endpointPath(endpoint.path(QUrl::FullyEncoded))
{
    while (m_endpointPath.endsWith(QLatin1Char('/'))) {
        m_endpointPath.chop(1);
    }
}

std::optional<QString> StorageDownloadRoute::relativePath(const QUrl& url) const
{
    const QString path = url.path(QUrl::FullyEncoded);
    if (!path.startsWith(m_endpointPath + bucketMarker)) {
        return std::nullopt;
    }
    return path.mid(m_endpointPath.size());
}

bool StorageDownloadRoute::handles(const QUrl& url) const
{
    return relativePath(url).has_value();
}

HttpReply StorageDownloadRoute::serve(const HttpRequest& request) const
{
    const std::optional<QString> relative = relativePath(request.url);
    if (!relative) {
        return failure(404, storage_error::objectNotFound);
    }
    if (request.method != "GET") {
        return FunctionCall::reply(405, "Method not allowed");
    }
    // "/v0/b/<bucket>/o/<object path as one component>"
    const QString rest = relative->mid(bucketMarker.size());
    const qsizetype split = rest.indexOf(objectMarker);
    if (split <= 0) {
        return failure(400, storage_error::invalidArgument);
    }
    const QString bucket = rest.left(split);
    // Decoded once; the folder refuses a bucket name or path that is not sound, also
    // after one more decoding ("invalid-argument", 400).
    const QString path = QUrl::fromPercentEncoding(rest.mid(split + objectMarker.size()).toUtf8());
    const QUrlQuery query(request.url);
    // A public object is also served on a plain GET, the way the distribution file store
    // serves the download manifests to installers.
    const bool plainPublicGet
        = !query.hasQueryItem(QStringLiteral("alt")) && StorageAccessRules(m_buckets).isPublic(bucket, path);
    if (query.queryItemValue(QStringLiteral("alt")) != QLatin1String("media") && !plainPublicGet) {
        return failure(400, storage_error::invalidArgument);
    }

    const Outcome<StorageObjectMetadata> metadata = m_folder->metadata(bucket, path);
    if (!metadata.ok()) {
        return failure(
            metadata.error().code() == storage_error::objectNotFound ? 404 : 400, metadata.error().code());
    }
    const QByteArray token = query.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded).toUtf8();
    const QByteArray expected = metadata.value().downloadToken.toUtf8();
    const bool tokenMatches = !token.isEmpty() && TokenService::equalInConstantTime(token, expected);
    if (!tokenMatches && !StorageAccessRules(m_buckets).isPublic(bucket, path)) {
        return failure(403, storage_error::unauthorized);
    }
    const Outcome<QByteArray> bytes = m_folder->read(bucket, path, 0);
    if (!bytes.ok()) {
        return failure(
            bytes.error().code() == storage_error::objectNotFound ? 404 : 500, bytes.error().code());
    }
    return FunctionCall::reply(200, bytes.value(), metadata.value().contentType.toUtf8());
}

} // namespace zentavo
