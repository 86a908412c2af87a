/*
 * Reads the bucket names out of the settings, leaving them all empty when the "firebase" entry is
 * absent or not a map.
 */
#include "cloud/storage_buckets.h"

namespace zentavo {

StorageBuckets StorageBuckets::fromSettings(const DocumentMap& settings)
{
    StorageBuckets buckets;
    const DocumentValue* firebase = settings.find(QStringLiteral("firebase"));
    if (!firebase || !firebase->isMap()) {
        return buckets;
    }
    // A missing key or a value that is not text yields an empty name, not an error.
    const auto text = [&map = firebase->toMap()](const char* key) {
        const DocumentValue* value = map.find(QLatin1String(key));
        return value && value->isText() ? value->toText() : QString();
    };
    buckets.defaultBucket = text("storageBucket");
    buckets.logs = text("storageBucketLogs");
    buckets.shareDrive = text("storageBucketShareDrive");
    return buckets;
}

} // namespace zentavo
