#pragma once

#include "foundation/document_map.h"

#include <QString>

#include <optional>

namespace zentavo {

// A committed change of one document, as the listeners hear of it: its new data, or none
// when it was deleted.
struct StoreChange {
    QString collectionPath;
    QString id;
    std::optional<DocumentMap> data;
};

} // namespace zentavo
