#pragma once

#include "foundation/document_map.h"

#include <QString>

namespace zentavo {

// The bucket names of the settings map's "firebase" entry.
struct StorageBuckets {
    // "storageBucket": pictures, web history, attachments.
    QString defaultBucket;
    // "storageBucketLogs": uploaded device logs.
    QString logs;
    // "storageBucketShareDrive": published exports (localisations, web-block catalogue).
    QString shareDrive;

    static StorageBuckets fromSettings(const DocumentMap& settings);
};

} // namespace zentavo
