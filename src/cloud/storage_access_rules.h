#pragma once

#include "cloud/principal.h"

#include <QString>

namespace zentavo {

struct StorageBuckets;

// Who may read and write which objects. Staff (the super-admin claim) and the
// backend may do everything. Signed out, only the public picture folders of the
// default bucket and the download manifests of the distribution drive can be read. A family writes its own
// folders; pictures, issue attachments and automation screenshots may be written by any signed-in user.
class StorageAccessRules {
public:
    explicit StorageAccessRules(const StorageBuckets& buckets);

    // Reading an object, or listing a folder, at path.
    bool mayRead(const Principal& principal, const QString& bucket, const QString& path) const;
    // Writing or deleting the object at path.
    bool mayWrite(const Principal& principal, const QString& bucket, const QString& path) const;
    // True for the public picture folders ("activity/", "avatar/", "quiz/" of the
    // default bucket) and the companion browser's download manifests of the distribution
    // drive, whose addresses serve without a token.
    bool isPublic(const QString& bucket, const QString& path) const;

private:
    // The account named by the second segment of path below folder, or "".
    static QString accountBelow(const QString& path, const QString& folder);
    static bool isMember(const Principal& principal, const QString& accountId);

    const StorageBuckets& buckets_;
};

} // namespace zentavo
