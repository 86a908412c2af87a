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

const std::vector<DocumentMap::Entry>& DocumentMap::emptyEntries()
{
    static const std::vector<Entry> empty;
    return empty;
}

void DocumentMap::insert(const QString& key, DocumentValue value)
{
    if (!d_) {
        d_ = new Data;
    }
    Data& d = *d_; // this map's own fields from here on
    const auto found = d.index.constFind(key);
    if (found != d.index.constEnd()) {
        d.entries[static_cast<size_t>(*found)].second = std::move(value);
        return;
    }
    d.index.insert(key, static_cast<qsizetype>(d.entries.size()));
    d.entries.emplace_back(key, std::move(value));
}

bool DocumentMap::remove(const QString& key)
{
    if (!contains(key)) {
        return false; // a copy stays shared when nothing changes
    }
    Data& d = *d_;
    const auto found = d.index.find(key);
    const qsizetype position = *found;
    d.index.erase(found);
    d.entries.erase(d.entries.begin() + position);
    for (auto it = d.index.begin(); it != d.index.end(); ++it) {
        if (*it > position) {
            --*it;
        }
    }
    return true;
}

const DocumentValue* DocumentMap::find(const QString& key) const
{
    if (!d_) {
        return nullptr;
    }
    const Data& d = *d_;
    const auto found = d.index.constFind(key);
    if (found == d.index.constEnd()) {
        return nullptr;
    }
    return &d.entries[static_cast<size_t>(*found)].second;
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
    for (const Entry& entry : entries()) {
        result.append(entry.first);
    }
    return result;
}

bool DocumentMap::operator==(const DocumentMap& other) const
{
    if (d_ == other.d_) {
        return true;
    }
    if (size() != other.size()) {
        return false;
    }
    for (const Entry& entry : entries()) {
        const DocumentValue* theirs = other.find(entry.first);
        if (!theirs || !(*theirs == entry.second)) {
            return false;
        }
    }
    return true;
}

bool DocumentMap::identical(const DocumentMap& other) const
{
    if (d_ == other.d_) {
        return true;
    }
    if (size() != other.size()) {
        return false;
    }
    const std::vector<Entry>& mine = entries();
    const std::vector<Entry>& theirs = other.entries();
    for (size_t i = 0; i < mine.size(); ++i) {
        if (mine[i].first != theirs[i].first || !identicalValues(mine[i].second, theirs[i].second)) {
            return false;
        }
    }
    return true;
}

size_t DocumentMap::hash(size_t seed) const
{
    size_t combined = 0;
    for (const auto& [key, value] : entries()) {
        combined += qHashMulti(0, key, value);
    }
    return ::qHash(combined, seed);
}

} // namespace zentavo
