#pragma once

#include "cloud/storage_object_metadata.h"

#include <optional>

namespace zentavo {

// The state of an upload at one moment.
struct StorageTaskSnapshot {
    enum class State { Running, Success, Canceled, Error };

    State state = State::Running;
    qint64 bytesTransferred = 0;
    // 0 while the size is not known yet.
    qint64 totalBytes = 0;
    // The stored object's metadata once the upload has succeeded.
    std::optional<StorageObjectMetadata> metadata;

    bool operator==(const StorageTaskSnapshot&) const = default;
};

} // namespace zentavo
