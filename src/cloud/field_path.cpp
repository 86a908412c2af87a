/*
 * Walks, sets and removes fields in nested maps by a list of keys. Changes never touch the input:
 * setAt and removeAt recurse down the path and rebuild a copy of each map on the way back up.
 */
#include "cloud/field_path.h"

#include "foundation/argument_error.h"

#include <QHash>

namespace zentavo {

namespace {

DocumentMap setAt(
    const DocumentMap& data, const QStringList& segments, qsizetype index, const DocumentValue& value)
{
    DocumentMap copy = data;
    const QString& key = segments.at(index);
    if (index + 1 == segments.size()) {
        copy.insert(key, value);
        return copy;
    }
    const DocumentValue* child = data.find(key);
    // A missing or non-map child starts as an empty map: setting "a.b" to 1 in {a: 5, c: 2} gives
    // {a: {b: 1}, c: 2}.
    const DocumentMap nested = child != nullptr && child->isMap() ? child->toMap() : DocumentMap();
    copy.insert(key, setAt(nested, segments, index + 1, value));
    return copy;
}

DocumentMap removeAt(const DocumentMap& data, const QStringList& segments, qsizetype index)
{
    const QString& key = segments.at(index);
    const DocumentValue* child = data.find(key);
    if (child == nullptr) {
        return data;
    }
    DocumentMap copy = data;
    if (index + 1 == segments.size()) {
        copy.remove(key);
        return copy;
    }
    if (!child->isMap()) {
        return data;
    }
    // The parent stays even when its last field goes: removing "a.b" from {a: {b: 1}} leaves {a:
    // {}}.
    copy.insert(key, removeAt(child->toMap(), segments, index + 1));
    return copy;
}

} // namespace

FieldPath::FieldPath(const QStringList& segments)
    : segments_(segments)
{
    if (segments_.isEmpty()) {
        throw ArgumentError(
            QStringLiteral("segments"), QStringLiteral("A field path needs at least one segment"));
    }
    for (const QString& segment : segments_) {
        if (segment.isEmpty()) {
            throw ArgumentError(
                QStringLiteral("segments"), QStringLiteral("A field path segment cannot be empty"));
        }
    }
}

FieldPath FieldPath::fromDotted(const QString& dotted)
{
    // The split keeps empty parts, so "a..b" becomes "a", "", "b" and the constructor throws;
    // empty text gives one empty segment and throws too.
    return FieldPath(dotted.split(QLatin1Char('.')));
}

FieldPath FieldPath::documentId()
{
    FieldPath path;
    path.segments_ = QStringList { QStringLiteral("__name__") };
    // The flag takes part in equality and hashing, so a path made from the text "__name__" is not
    // equal to this one.
    path.documentId_ = true;
    return path;
}

QString FieldPath::toString() const
{
    return segments_.join(QLatin1Char('.'));
}

const DocumentValue* FieldPath::lookup(const DocumentMap& data) const
{
    const DocumentMap* map = &data;
    const DocumentValue* value = nullptr;
    for (qsizetype i = 0; i < segments_.size(); ++i) {
        value = map->find(segments_.at(i));
        if (value == nullptr) {
            return nullptr;
        }
        if (i + 1 < segments_.size()) {
            if (!value->isMap()) {
                return nullptr;
            }
            // Points into the caller's data without copying, so the returned pointer is valid only
            // while that data lives unchanged.
            map = &value->toMap();
        }
    }
    return value;
}

// Needs a path with at least one segment, as setAt reads the first one straight away.
DocumentMap FieldPath::withValue(const DocumentMap& data, const DocumentValue& value) const
{
    return setAt(data, segments_, 0, value);
}

DocumentMap FieldPath::without(const DocumentMap& data) const
{
    return removeAt(data, segments_, 0);
}

size_t qHash(const FieldPath& path, size_t seed)
{
    return qHashMulti(seed, path.segments(), path.isDocumentId());
}

} // namespace zentavo
