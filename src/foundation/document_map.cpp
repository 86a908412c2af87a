#include "foundation/document_map.h"

#include <QHashFunctions>

#include <cstring>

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

qsizetype DocumentMap::position(const QString& key) const
{
    if (!d_) {
        return -1;
    }
    const Data& d = *d_;
    if (d.entries.size() > kIndexedSize) {
        return d.index.value(key, -1);
    }
    const qsizetype size = key.size();
    const QChar* text = key.constData();
    for (size_t i = 0; i < d.entries.size(); ++i) {
        const QString& candidate = d.entries[i].first;
        if (candidate.size() == size
            && (candidate.constData() == text
                || std::memcmp(candidate.constData(), text, static_cast<size_t>(size) * sizeof(QChar))
                    == 0)) {
            return static_cast<qsizetype>(i);
        }
    }
    return -1;
}

void DocumentMap::insert(const QString& key, DocumentValue value)
{
    const qsizetype found = position(key);
    if (!d_) {
        d_ = new Data;
    }
    Data& d = *d_; // this map's own fields from here on
    if (found >= 0) {
        d.entries[static_cast<size_t>(found)].second = std::move(value);
        return;
    }
    d.entries.emplace_back(key, std::move(value));
    if (d.entries.size() == kIndexedSize + 1) {
        d.index.reserve(static_cast<qsizetype>(d.entries.size()));
        for (size_t i = 0; i < d.entries.size(); ++i) {
            d.index.insert(d.entries[i].first, static_cast<qsizetype>(i));
        }
    } else if (d.entries.size() > kIndexedSize) {
        d.index.insert(key, static_cast<qsizetype>(d.entries.size() - 1));
    }
}

DocumentMap DocumentMap::withValues(DocumentValue* values) const
{
    DocumentMap map;
    if (!d_) {
        return map;
    }
    const Data& shape = *d_;
    auto* d = new Data;
    d->entries.reserve(shape.entries.size());
    for (size_t i = 0; i < shape.entries.size(); ++i) {
        d->entries.emplace_back(shape.entries[i].first, std::move(values[i]));
    }
    d->index = shape.index;
    map.d_ = d;
    return map;
}

bool DocumentMap::remove(const QString& key)
{
    const qsizetype found = position(key);
    if (found < 0) {
        return false; // a copy stays shared when nothing changes
    }
    Data& d = *d_;
    d.index.remove(key); // before the entry goes: the key may be that entry's own
    d.entries.erase(d.entries.begin() + found);
    if (d.entries.size() <= kIndexedSize) {
        d.index.clear();
        return true;
    }
    for (auto it = d.index.begin(); it != d.index.end(); ++it) {
        if (*it > found) {
            --*it;
        }
    }
    return true;
}

const DocumentValue* DocumentMap::find(const QString& key) const
{
    const qsizetype found = position(key);
    return found < 0 ? nullptr : &d_->entries[static_cast<size_t>(found)].second;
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
