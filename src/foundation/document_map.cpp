#include "foundation/document_map.h"

#include <QHashFunctions>

namespace zentavo {

namespace {

bool identicalValues(const DocumentValue& a, const DocumentValue& b)
{
    if (a.kind() != b.kind()) {
        return false;
    }
    if (a.isMap()) {
        return a.toMap().identical(b.toMap());
    }
    if (a.isList()) {
        const DocumentList& left = a.toList();
        const DocumentList& right = b.toList();
        if (left.size() != right.size()) {
            return false;
        }
        for (qsizetype i = 0; i < left.size(); ++i) {
            if (!identicalValues(left[i], right[i])) {
                return false;
            }
        }
        return true;
    }
    return a == b;
}

} // namespace

DocumentMap::DocumentMap(std::initializer_list<Entry> entries)
{
    for (const Entry& entry : entries) {
        insert(entry.first, entry.second);
    }
}

void DocumentMap::insert(const QString& key, DocumentValue value)
{
    const auto found = index_.constFind(key);
    if (found != index_.constEnd()) {
        entries_[static_cast<size_t>(*found)].second = std::move(value);
        return;
    }
    index_.insert(key, static_cast<qsizetype>(entries_.size()));
    entries_.emplace_back(key, std::move(value));
}

bool DocumentMap::remove(const QString& key)
{
    const auto found = index_.constFind(key);
    if (found == index_.constEnd()) {
        return false;
    }
    const qsizetype position = *found;
    index_.erase(found);
    entries_.erase(entries_.begin() + position);
    for (auto it = index_.begin(); it != index_.end(); ++it) {
        if (*it > position) {
            --*it;
        }
    }
    return true;
}

const DocumentValue* DocumentMap::find(const QString& key) const
{
    const auto found = index_.constFind(key);
    if (found == index_.constEnd()) {
        return nullptr;
    }
    return &entries_[static_cast<size_t>(*found)].second;
}

DocumentValue DocumentMap::value(const QString& key, const DocumentValue& fallback) const
{
    const DocumentValue* found = find(key);
    return found ? *found : fallback;
}

QStringList DocumentMap::keys() const
{
    QStringList result;
    result.reserve(size());
    for (const Entry& entry : entries_) {
        result.append(entry.first);
    }
    return result;
}

bool DocumentMap::operator==(const DocumentMap& other) const
{
    if (size() != other.size()) {
        return false;
    }
    for (const Entry& entry : entries_) {
        const DocumentValue* theirs = other.find(entry.first);
        if (!theirs || !(*theirs == entry.second)) {
            return false;
        }
    }
    return true;
}

bool DocumentMap::identical(const DocumentMap& other) const
{
    if (size() != other.size()) {
        return false;
    }
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].first != other.entries_[i].first
            || !identicalValues(entries_[i].second, other.entries_[i].second)) {
            return false;
        }
    }
    return true;
}

size_t DocumentMap::hash(size_t seed) const
{
    size_t combined = 0;
    for (const auto& [key, value] : entries_) {
        combined += qHashMulti(0, key, value);
    }
    return ::qHash(combined, seed);
}

} // namespace zentavo
