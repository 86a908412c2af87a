#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace zentavo {

// What a language's cache file holds: the hash of the export it came from (none when the file
// recorded null) and the payload text exactly as downloaded.
struct LocalisationExportCacheEntry {
    std::optional<QString> hash;
    QByteArray payload;

    bool operator==(const LocalisationExportCacheEntry&) const = default;
};

} // namespace zentavo
