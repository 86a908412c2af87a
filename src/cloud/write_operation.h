#pragma once

#include "cloud/field_path.h"
#include "foundation/document_map.h"

#include <QList>
#include <QString>

#include <utility>

namespace zentavo {

using FieldUpdate = std::pair<FieldPath, DocumentValue>;

// One write of a commit: the kind, the document and its data.
struct WriteOperation {
    enum class Kind { Set, Merge, Update, Create, Delete };

    Kind kind = Kind::Set;
    QString collectionPath;
    QString id;
    DocumentMap data; // Set, Merge, Create
    QList<FieldUpdate> fields; // Update

    QString documentPath() const { return collectionPath + QLatin1Char('/') + id; }
};

} // namespace zentavo
