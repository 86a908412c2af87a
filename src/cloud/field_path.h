#pragma once

#include "foundation/document_map.h"

#include <QString>
#include <QStringList>

#include <cstddef>

namespace zentavo {

// A path to a field inside a document: the segments of nested map keys. Dotted text splits
// on "."; explicit segments allow keys that hold a dot.
class FieldPath {
public:
    FieldPath() = default;
    // Throws ArgumentError when there is no segment or a segment is empty.
    explicit FieldPath(const QStringList& segments);
    // Splits on "."; throws ArgumentError on an empty segment ("a..b", ".a", "").
    static FieldPath fromDotted(const QString& dotted);
    // The special path that names the document id in queries.
    static FieldPath documentId();

    const QStringList& segments() const { return segments_; }
    bool isEmpty() const { return segments_.isEmpty(); }
    bool isDocumentId() const { return documentId_; }
    QString toString() const;

    // The value at this path, nullptr when a segment is missing or a parent is not a map.
    const DocumentValue* lookup(const DocumentMap& data) const;
    // A copy of data with value at this path: missing parents become maps, a parent that is
    // not a map is replaced, a replaced key keeps its place and a new key goes last.
    DocumentMap withValue(const DocumentMap& data, const DocumentValue& value) const;
    // A copy of data without the field; unchanged when it is not there.
    DocumentMap without(const DocumentMap& data) const;

    bool operator==(const FieldPath& other) const = default;

private:
    QStringList segments_;
    bool documentId_ = false;
};

size_t qHash(const FieldPath& path, size_t seed = 0);

} // namespace zentavo
