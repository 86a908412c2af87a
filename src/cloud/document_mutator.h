#pragma once

#include "cloud/write_operation.h"
#include "foundation/document_map.h"
#include "foundation/outcome.h"
#include "foundation/timestamp.h"

#include <optional>

namespace zentavo {

// Applies one write to a document's old state: set, merge, update, create and delete with
// their sentinels, and the checks of field names and nested arrays. The engine checks the
// write's path first (isValidCollectionPath, isValidId: a batch with a bad path is refused
// before any of its work) and the size of the stored form (maxDocumentBytes).
class DocumentMutator {
public:
    static constexpr qsizetype maxDocumentBytes = 1024 * 1024;

    // The new state (none when deleted), or invalid-argument, not-found or already-exists. The
    // write's path is taken as checked.
    static Outcome<std::optional<DocumentMap>> apply(
        const WriteOperation& operation, const std::optional<DocumentMap>& old, const Timestamp& now);

    // Checks the document and collection ids of a path: not empty, no "/", not "." or
    // "..", at most 1,500 bytes.
    static bool isValidId(const QString& id);
    // Checks a collection path: an odd number of valid segments.
    static bool isValidCollectionPath(const QString& path);
};

} // namespace zentavo
