#include "backend/storage_object_route.h"

#include "backend/function_call.h"
#include "backend/token_service.h"
#include "cloud/claim_names.h"
#include "cloud/storage_access_rules.h"
#include "cloud/storage_error_codes.h"
#include "cloud/storage_folder.h"
#include "cloud/storage_metadata.h"
#include "cloud/storage_path.h"
#include "foundation/exception.h"
#include "foundation/json_codec.h"

#include <QCryptographicHash>
#include <QUrlQuery>

namespace zentavo {

namespace {

const QString routeBucketMarker = QStringLiteral("/v0/b/");
const QString routeListMarker = QStringLiteral("/o");
const QString routeObjectMarker = QStringLiteral("/o/");

HttpReply refusal(int status, const QString& code)
{
    return FunctionCall::json(status,
        DocumentMap { { QStringLiteral("error"),
            DocumentMap { { QStringLiteral("code"), status }, { QStringLiteral("message"), code } } } });
}

int statusOfStorageError(const Error& error)
{
    const QString& code = error.code();
    if (code == storage_error::objectNotFound) {
        return 404;
    }
    if (code == storage_error::invalidArgument) {
        return 400;
    }
    if (code == storage_error::tooLarge) {
        return 413;
    }
    if (code == storage_error::unauthorized) {
        return 403;
    }
    return 500;
}

HttpReply refusal(const Error& error)
{
    const int status = statusOfStorageError(error);
    return refusal(status, status == 500 ? storage_error::unknown : error.code());
}

// The metadata a caller sends: JSON, in a header as base64 or as a body. None when it does not read.
std::optional<StorageMetadata> sentMetadata(const QByteArray& json)
{
    if (json.isEmpty()) {
        return StorageMetadata {};
    }
    try {
        const DocumentValue parsed = JsonCodec::parse(json);
        if (!parsed.isMap()) {
            return std::nullopt;
        }
        return StorageMetadata::fromMap(parsed.toMap());
    } catch (const Exception&) {
        return std::nullopt;
    }
}

// A file name of the storage folder holds a segment and a few characters more; a longer segment
// than this could not be stored, so it is refused as the input it is rather than failing the write.
constexpr qsizetype maxStoredSegmentBytes = 200;

std::optional<QString> soundStoragePath(const QString& given)
{
    std::optional<QString> path = storage_path::checked(given);
    if (!path) {
        return std::nullopt;
    }
    for (const QString& segment : path->split(QLatin1Char('/'))) {
        if (segment.toUtf8().size() > maxStoredSegmentBytes) {
            return std::nullopt;
        }
    }
    return path;
}

QByteArray entityTagOfBytes(const QByteArray& bytes)
{
    return '"' + QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() + '"';
}

} // namespace

StorageObjectRoute::StorageObjectRoute(
    std::shared_ptr<StorageFolder> folder, StorageBuckets buckets, const TokenService& tokens, QUrl endpoint)
    : m_folder(std::move(folder))
    , m_buckets(std::move(buckets))
    , m_tokens(tokens)
    , m_endpointPath(endpoint.path(QUrl::FullyEncoded))
{
    while (m_endpointPath.endsWith(QLatin1Char('/'))) {
        m_endpointPath.chop(1);
    }
}

std::optional<StorageObjectRoute::Target> StorageObjectRoute::targetOf(const QUrl& url) const
{
    const QString path = url.path(QUrl::FullyEncoded);
    const QString prefix = m_endpointPath + routeBucketMarker;
    if (!path.startsWith(prefix)) {
        return std::nullopt;
    }
    // "<bucket>/o" or "<bucket>/o/<object path as one component>"
    const QString rest = path.mid(prefix.size());
    const qsizetype split = rest.indexOf(QLatin1Char('/'));
    if (split <= 0) {
        return std::nullopt;
    }
    Target target { QUrl::fromPercentEncoding(rest.left(split).toUtf8()), std::nullopt };
    const QString tail = rest.mid(split);
    if (tail == routeListMarker) {
        return target;
    }
    if (!tail.startsWith(routeObjectMarker)) {
        return std::nullopt;
    }
    // Decoded once; the checks refuse what still decodes to something unsound.
    target.path = QUrl::fromPercentEncoding(tail.mid(routeObjectMarker.size()).toUtf8());
    return target;
}

bool StorageObjectRoute::takes(const HttpRequest& request) const
{
    const std::optional<Target> target = targetOf(request.url);
    if (!target) {
        return false;
    }
    if (!target->path || request.method != "GET") {
        return true;
    }
    const QUrlQuery query(request.url);
    const QString alt = query.queryItemValue(QStringLiteral("alt"));
    return alt == QLatin1String("json")
        || (alt == QLatin1String("media") && !query.hasQueryItem(QStringLiteral("token")));
}

Outcome<Principal> StorageObjectRoute::callerOf(const HttpRequest& request) const
{
    const QByteArray authorization = request.header("Authorization");
    if (authorization.isEmpty()) {
        return Principal::signedOut();
    }
    const Error refused(storage_error::unauthorized, QStringLiteral("The ID token does not verify"));
    if (!authorization.startsWith("Bearer ")) {
        return refused;
    }
    const QString token = QString::fromUtf8(authorization.mid(7)).trimmed();
    const Outcome<DocumentMap> claims = m_tokens.verify(TokenService::Kind::Id, token);
    if (!claims.ok()) {
        return refused;
    }
    const DocumentValue uid = claims.value().value(QLatin1String(ClaimNames::uid));
    if (!uid.isText() || uid.toText().isEmpty()) {
        return refused;
    }
    return Principal::user(uid.toText(), claims.value());
}

HttpReply StorageObjectRoute::serve(const HttpRequest& request) const
{
    const std::optional<Target> target = targetOf(request.url);
    if (!target) {
        return refusal(404, storage_error::objectNotFound);
    }
    if (!storage_path::isBucketName(target->bucket)) {
        return refusal(400, storage_error::invalidArgument);
    }
    const Outcome<Principal> caller = callerOf(request);
    if (!caller.ok()) {
        return refusal(401, storage_error::unauthorized);
    }
    if (!target->path) {
        if (request.method == "POST") {
            return upload(request, caller.value(), target->bucket);
        }
        if (request.method == "GET") {
            return list(request, caller.value(), target->bucket);
        }
        return FunctionCall::reply(405, "Method not allowed");
    }
    return object(request, caller.value(), target->bucket, *target->path);
}

HttpReply StorageObjectRoute::upload(
    const HttpRequest& request, const Principal& caller, const QString& bucket) const
{
    const std::optional<QString> path
        = soundStoragePath(QUrlQuery(request.url).queryItemValue(QStringLiteral("name"), QUrl::FullyDecoded));
    if (!path || path->isEmpty()) {
        return refusal(400, storage_error::invalidArgument);
    }
    if (!StorageAccessRules(m_buckets).mayWrite(caller, bucket, *path)) {
        return refusal(403, storage_error::unauthorized);
    }
    if (request.body.size() > maxUploadBytes) {
        return refusal(413, storage_error::tooLarge);
    }
    std::optional<StorageMetadata> metadata
        = sentMetadata(QByteArray::fromBase64(request.header(StorageServerClient::metadataHeader)));
    if (!metadata) {
        return refusal(400, storage_error::invalidArgument);
    }
    // A download token of one's choosing is for what staff publish under a token the settings name.
    if (!caller.isSuperAdmin()) {
        metadata->downloadToken.reset();
    }
    const Outcome<StorageObjectMetadata> stored = m_folder->write(bucket, *path, request.body, *metadata);
    if (!stored.ok()) {
        return refusal(stored.error());
    }
    return FunctionCall::json(200, stored.value().toMap());
}

HttpReply StorageObjectRoute::list(
    const HttpRequest& request, const Principal& caller, const QString& bucket) const
{
    const QUrlQuery query(request.url);
    QString folder = query.queryItemValue(QStringLiteral("prefix"), QUrl::FullyDecoded);
    while (folder.endsWith(QLatin1Char('/'))) {
        folder.chop(1);
    }
    const std::optional<QString> path = soundStoragePath(folder);
    if (!path) {
        return refusal(400, storage_error::invalidArgument);
    }
    if (!StorageAccessRules(m_buckets).mayRead(caller, bucket, *path)) {
        return refusal(403, storage_error::unauthorized);
    }
    int maxResults = StorageFolder::maxPageSize;
    if (query.hasQueryItem(QStringLiteral("maxResults"))) {
        bool number = false;
        maxResults = query.queryItemValue(QStringLiteral("maxResults")).toInt(&number);
        if (!number || maxResults < 1 || maxResults > StorageFolder::maxPageSize) {
            return refusal(400, storage_error::invalidArgument);
        }
    }
    std::optional<QString> pageToken;
    if (query.hasQueryItem(QStringLiteral("pageToken"))) {
        pageToken = query.queryItemValue(QStringLiteral("pageToken"), QUrl::FullyDecoded);
    }
    const Outcome<StorageFolder::Page> page = m_folder->list(bucket, *path, maxResults, pageToken);
    if (!page.ok()) {
        return refusal(page.error());
    }
    DocumentList prefixes;
    for (const QString& prefix : page.value().prefixes) {
        prefixes.append(prefix);
    }
    DocumentList items;
    for (const QString& item : page.value().items) {
        items.append(item);
    }
    DocumentMap body { { QStringLiteral("prefixes"), prefixes }, { QStringLiteral("items"), items } };
    if (page.value().nextPageToken) {
        body.insert(QStringLiteral("nextPageToken"), *page.value().nextPageToken);
    }
    return FunctionCall::json(200, body);
}

HttpReply StorageObjectRoute::object(
    const HttpRequest& request, const Principal& caller, const QString& bucket, const QString& given) const
{
    const std::optional<QString> path = soundStoragePath(given);
    if (!path || path->isEmpty()) {
        return refusal(400, storage_error::invalidArgument);
    }
    const StorageAccessRules rules(m_buckets);
    if (request.method == "GET") {
        if (!rules.mayRead(caller, bucket, *path)) {
            return refusal(403, storage_error::unauthorized);
        }
        if (QUrlQuery(request.url).queryItemValue(QStringLiteral("alt")) == QLatin1String("json")) {
            const Outcome<StorageObjectMetadata> metadata = m_folder->metadata(bucket, *path);
            return metadata.ok() ? FunctionCall::json(200, metadata.value().toMap())
                                 : refusal(metadata.error());
        }
        const Outcome<StorageObjectMetadata> metadata = m_folder->metadata(bucket, *path);
        if (!metadata.ok()) {
            return refusal(metadata.error());
        }
        const Outcome<QByteArray> bytes = m_folder->read(bucket, *path, 0);
        if (!bytes.ok()) {
            return refusal(bytes.error());
        }
        const QByteArray tag = entityTagOfBytes(bytes.value());
        HttpReply reply = request.header("If-None-Match") == tag
            ? FunctionCall::reply(304, {})
            : FunctionCall::reply(200, bytes.value(), metadata.value().contentType.toUtf8());
        reply.headers.append({ "ETag", tag });
        return reply;
    }
    if (request.method != "PATCH" && request.method != "DELETE") {
        return FunctionCall::reply(405, "Method not allowed");
    }
    if (!rules.mayWrite(caller, bucket, *path)) {
        return refusal(403, storage_error::unauthorized);
    }
    if (request.method == "DELETE") {
        const Outcome<void> removed = m_folder->remove(bucket, *path);
        return removed.ok() ? FunctionCall::reply(204, {}) : refusal(removed.error());
    }
    std::optional<StorageMetadata> changes = sentMetadata(request.body);
    if (!changes) {
        return refusal(400, storage_error::invalidArgument);
    }
    changes->downloadToken.reset();
    const Outcome<StorageObjectMetadata> updated = m_folder->updateMetadata(bucket, *path, *changes);
    return updated.ok() ? FunctionCall::json(200, updated.value().toMap()) : refusal(updated.error());
}

} // namespace zentavo
