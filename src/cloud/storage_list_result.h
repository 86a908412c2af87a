#pragma once

#include "cloud/storage_reference.h"

#include <QList>

#include <optional>

namespace zentavo {

// One page of a folder listing: its sub-folders, its objects, and the token of
// the next page when there is more.
struct StorageListResult {
    QList<StorageReference> prefixes;
    QList<StorageReference> items;
    std::optional<QString> nextPageToken;
};

} // namespace zentavo
