#pragma once

#include "foundation/document_value.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>
#include <vector>

namespace zentavo {

// The fields of a document in insertion order. Equality ignores the order; identical()
// does not.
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

    bool contains(const QString& key) const { return index_.contains(key); }
    // nullptr when the key is absent (a stored null gives a null value).
    const DocumentValue* find(const QString& key) const;
    DocumentValue value(const QString& key, const DocumentValue& fallback = {}) const;

    QStringList keys() const;
    qsizetype size() const { return static_cast<qsizetype>(entries_.size()); }
    bool isEmpty() const { return entries_.empty(); }

    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    bool operator==(const DocumentMap& other) const;
    // Equal with the same key order everywhere and exactly the same kinds.
    bool identical(const DocumentMap& other) const;

    // Independent of key order, like equality.
    friend size_t qHash(const DocumentMap& map, size_t seed = 0) { return map.hash(seed); }

private:
    size_t hash(size_t seed) const;

    std::vector<Entry> entries_;
    QHash<QString, qsizetype> index_;
};

} // namespace zentavo
