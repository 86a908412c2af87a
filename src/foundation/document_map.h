#pragma once

#include "foundation/document_value.h"

#include <QHash>
#include <QSharedData>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>
#include <vector>

namespace zentavo {

// The fields of a document in insertion order. Equality ignores the order; identical()
// does not. Copies share the fields until one of them changes, so a document handed from a
// write to the store and on to its listeners is not copied field by field each time.
class DocumentMap {
public:
    using Entry = std::pair<QString, DocumentValue>;
    using const_iterator = std::vector<Entry>::const_iterator;

    DocumentMap() = default;
    DocumentMap(std::initializer_list<Entry> entries);

    // Replaces an existing key's value in place, else appends.
    void insert(const QString& key, DocumentValue value);
    // Whether the key was there.
    bool remove(const QString& key);
    // A map with this one's keys in this one's order, holding `values` (one per key, moved
    // from). It shares this map's key index, so nothing is hashed: the store's decoder builds
    // each document from a cached map of the same keys this way.
    DocumentMap withValues(DocumentValue* values) const;

    bool contains(const QString& key) const { return find(key) != nullptr; }
    // nullptr when the key is absent (a stored null gives a null value).
    const DocumentValue* find(const QString& key) const;
    DocumentValue value(const QString& key, const DocumentValue& fallback = {}) const;

    QStringList keys() const;
    qsizetype size() const { return static_cast<qsizetype>(entries().size()); }
    bool isEmpty() const { return entries().empty(); }

    const_iterator begin() const { return entries().begin(); }
    const_iterator end() const { return entries().end(); }

    bool operator==(const DocumentMap& other) const;
    // Equal with the same key order everywhere and exactly the same kinds.
    bool identical(const DocumentMap& other) const;

    // Independent of key order, like equality.
    friend size_t qHash(const DocumentMap& map, size_t seed = 0) { return map.hash(seed); }

private:
    // Maps up to this size are searched entry by entry, which costs less than hashing the
    // key; larger ones keep a key index.
    static constexpr size_t kIndexedSize = 16;

    struct Data : QSharedData {
        std::vector<Entry> entries;
        QHash<QString, qsizetype> index; // empty while entries has at most kIndexedSize
    };

    // The position of the key, or -1.
    qsizetype position(const QString& key) const;

    const std::vector<Entry>& entries() const { return d_ ? d_->entries : emptyEntries(); }
    static const std::vector<Entry>& emptyEntries();
    size_t hash(size_t seed) const;

    QSharedDataPointer<Data> d_; // null while the map is empty and was never written
};

} // namespace zentavo
