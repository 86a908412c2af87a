#pragma once

#include <QString>

#include <optional>

namespace zentavo {

// One page request of a folder listing.
struct StorageListOptions {
    static constexpr int defaultMaxResults = 1000;

    // 1 to 1000 entries (sub-folders and items together) per page.
    int maxResults = defaultMaxResults;
    // The previous page's nextPageToken; none for the first page.
    std::optional<QString> pageToken;
};

} // namespace zentavo
