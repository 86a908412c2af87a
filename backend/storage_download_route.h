#pragma once

#include "cloud/http_reply.h"
#include "cloud/http_request.h"
#include "cloud/storage_buckets.h"

#include <QUrl>

#include <memory>

namespace zentavo {

class StorageFolder;

// Serves the storage's download addresses: endpoint + "/v0/b/" + bucket + "/o/" +
// the object path as one percent-encoded component + "?alt=media&token=" + token.
// An object is served when the token matches its download token, or without a
// token from the public picture folders of the default bucket.
class StorageDownloadRoute {
public:
    StorageDownloadRoute(std::shared_ptr<StorageFolder> folder, StorageBuckets buckets, QUrl endpoint);

    // True for addresses below the storage endpoint (whatever host names it).
    bool handles(const QUrl& url) const;
    // 200 with the bytes and content type; 400 for a refused path or a request that
    // is not for media, 403 for a missing or wrong token, 404 for no object, 405
    // for anything but GET.
    HttpReply serve(const HttpRequest& request) const;

private:
    // The address's path below the endpoint, still encoded; none when it lies elsewhere.
    std::optional<QString> relativePath(const QUrl& url) const;

    std::shared_ptr<StorageFolder> m_folder;
    StorageBuckets m_buckets;
    QString m_endpointPath;
};

} // namespace zentavo
