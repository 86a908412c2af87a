/*
 * Decides access from the principal, the bucket name and the path alone, without looking at stored
 * objects. Both checks let a super admin through first, then turn away anyone who is not a user,
 * except that reads of public folders pass before that test. What remains depends on the bucket,
 * and a bucket that no branch names is refused. Reading and writing differ: a member may write
 * logs but not read them back.
 */
#include "cloud/storage_access_rules.h"

#include "cloud/storage_buckets.h"
#include "cloud/storage_path.h"

#include <QStringList>

namespace zentavo {

namespace {

// Folders of the default bucket.
const QStringList publicPictureFolders
    = { QStringLiteral("activity"), QStringLiteral("avatar"), QStringLiteral("quiz") };
// Folders of the distribution drive that installers and updaters read without signing in.
const QStringList publicDistributionFolders = { QStringLiteral("distribution/orvane") };
// Written by any signed-in user, read back only by staff (the addresses serve them to others).
const QStringList dropFolders = { QStringLiteral("report_issue"), QStringLiteral("automation") };
const QString webHistoryFolder = QStringLiteral("web_history/v1");
// The logs bucket.
const QString logsFolder = QStringLiteral("zentavo_logs");

// The added slash keeps the match on whole segments: "avatar/a.png" is within "avatar", while
// "avatars/a.png" and "avatar" itself are not.
bool withinAny(const QString& path, const QStringList& folders)
{
    for (const QString& folder : folders) {
        if (path.startsWith(folder + QLatin1Char('/'))) {
            return true;
        }
    }
    return false;
}

} // namespace

// Holds a reference, so the buckets must outlive this object.
StorageAccessRules::StorageAccessRules(const StorageBuckets& buckets)
    : buckets_(buckets)
{
}

bool StorageAccessRules::isPublic(const QString& bucket, const QString& path) const
{
    if (bucket == buckets_.shareDrive) {
        return withinAny(path, publicDistributionFolders);
    }
    return bucket == buckets_.defaultBucket && withinAny(path, publicPictureFolders);
}

bool StorageAccessRules::mayRead(const Principal& principal, const QString& bucket, const QString& path) const
{
    if (principal.isSuperAdmin() || isPublic(bucket, path)) {
        return true;
    }
    if (!principal.isUser()) {
        return false;
    }
    // Outside the web history folder accountBelow() gives "", which isMember() refuses; that is
    // how the drop folders stay closed to reads by ordinary users.
    if (bucket == buckets_.defaultBucket) {
        return isMember(principal, accountBelow(path, webHistoryFolder));
    }
    // Published exports are read by every signed-in program.
    return bucket == buckets_.shareDrive && storage_path::isWithin(path, QStringLiteral("distribution"))
        && !path.isEmpty();
}

bool StorageAccessRules::mayWrite(
    const Principal& principal, const QString& bucket, const QString& path) const
{
    if (principal.isSuperAdmin()) {
        return true;
    }
    if (!principal.isUser()) {
        return false;
    }
    if (bucket == buckets_.defaultBucket) {
        return withinAny(path, publicPictureFolders) || withinAny(path, dropFolders);
    }
    if (bucket == buckets_.logs) {
        // Two slashes mean something lies below the account: "zentavo_logs/a1/x" passes,
        // "zentavo_logs/a1" does not.
        return isMember(principal, accountBelow(path, logsFolder)) && path.count(QLatin1Char('/')) >= 2;
    }
    return false;
}

QString StorageAccessRules::accountBelow(const QString& path, const QString& folder)
{
    if (!path.startsWith(folder + QLatin1Char('/'))) {
        return {};
    }
    // For "web_history/v1/a1/x" the folder has 14 characters, so mid(15) leaves "a1/x" and the
    // first section is "a1".
    return path.mid(folder.size() + 1).section(QLatin1Char('/'), 0, 0);
}

bool StorageAccessRules::isMember(const Principal& principal, const QString& accountId)
{
    // Without the empty check, a principal with an empty account id would match paths that name no
    // account.
    return !accountId.isEmpty() && principal.accountId() == accountId;
}

} // namespace zentavo
