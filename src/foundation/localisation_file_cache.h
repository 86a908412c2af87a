#pragma once

#include "foundation/lang_enum.h"
#include "foundation/localisation_export_cache_entry.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace zentavo {

// The downloaded text exports, one file per language, "localisations_<code>.json" in the data
// directory: {"hash": text or null, "payload": the payload text}. A file that cannot be read,
// is not such an object, or holds a "hash" that is neither text nor null or a "payload" that is
// not text counts as no cache.
class LocalisationFileCache {
public:
    explicit LocalisationFileCache(QString directory);

    QString filePath(LangEnum language) const;

    std::optional<LocalisationExportCacheEntry> read(LangEnum language) const;
    // Replaces the file at once or leaves the old one whole; completes with whether it was
    // written. Callers may ignore a failure: the next download writes it again.
    [[nodiscard]] QCoro::Task<bool> write(
        LangEnum language, std::optional<QString> hash, QByteArray payload) const;

private:
    QString directory_;
};

} // namespace zentavo
