#pragma once

#include "cloud/http_reply.h"
#include "cloud/http_request.h"
#include "cloud/principal.h"
#include "cloud/storage_buckets.h"
#include "cloud/storage_server_client.h"
#include "foundation/outcome.h"

#include <QUrl>

#include <memory>

namespace zentavo {

class StorageFolder;
class TokenService;

// The storage's routes for a signed-in caller, beside the download addresses (StorageDownloadRoute)
// below the same endpoint. Every request names its caller by "Authorization: Bearer <ID token>"
// (none: signed out), and the server applies the storage's access rules to that principal, so a
// family reaches only its own objects whatever its program does:
//
//   POST   …/v0/b/<bucket>/o?name=<path>            upload the body (at most maxUploadBytes); an
//                                                   "X-Storage-Metadata" header may carry the
//                                                   base64 of {"contentType", "customMetadata"}
//   GET    …/v0/b/<bucket>/o?prefix=<folder>&maxResults=<n>&pageToken=<t>   one page of a folder
//   GET    …/v0/b/<bucket>/o/<path>?alt=json        the object's metadata
//   GET    …/v0/b/<bucket>/o/<path>?alt=media       its bytes (no "token": the caller's rules), with
//                                                   an ETag; "If-None-Match" with it gives 304
//   PATCH  …/v0/b/<bucket>/o/<path>                 the metadata changes, the same JSON as above
//   DELETE …/v0/b/<bucket>/o/<path>
//
// <path> is the object path as one percent-encoded component, as in the download addresses; it
// and <bucket> are checked as outside input (storage_path::checked), also after one more decoding.
// Failures are {"error": {"code": status, "message": <storage_error code>}}: 400 invalid-argument,
// 401 unauthorized (a token that does not verify), 403 unauthorized, 404 object-not-found, 413
// too-large, 405 for another method.
class StorageObjectRoute {
public:
    // The largest upload taken, the same the programs' client refuses to send beyond.
    static constexpr qint64 maxUploadBytes = StorageServerClient::maxUploadBytes;

    StorageObjectRoute(std::shared_ptr<StorageFolder> folder, StorageBuckets buckets,
        const TokenService& tokens, QUrl endpoint);

    // True for the requests above; a download address with its "token" (and a plain GET of a
    // public object) is left to the download route.
    bool takes(const HttpRequest& request) const;
    HttpReply serve(const HttpRequest& request) const;

private:
    struct Target {
        QString bucket;
        // The object path; none for the bucket's object list ("…/o").
        std::optional<QString> path;
    };

    std::optional<Target> targetOf(const QUrl& url) const;
    // The bearer's principal; signed out without one; an error for a token that does not verify.
    [[nodiscard]] Outcome<Principal> callerOf(const HttpRequest& request) const;

    HttpReply upload(const HttpRequest& request, const Principal& caller, const QString& bucket) const;
    HttpReply list(const HttpRequest& request, const Principal& caller, const QString& bucket) const;
    HttpReply object(const HttpRequest& request, const Principal& caller, const QString& bucket,
        const QString& path) const;

    std::shared_ptr<StorageFolder> m_folder;
    StorageBuckets m_buckets;
    const TokenService& m_tokens;
    QString m_endpointPath;
};

} // namespace zentavo
