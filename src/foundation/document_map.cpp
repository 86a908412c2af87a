#include "foundation/document_map.h"

#include <QHashFunctions>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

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

// The entries follow the head without padding.
static_assert(sizeof(DocumentMap::Entry) % alignof(DocumentMap::Entry) == 0);

DocumentMap::DocumentMap(std::initializer_list<Entry> entries)
{
    reserve(static_cast<qsizetype>(entries.size()));
    for (const Entry& entry : entries) {
        insert(entry.first, entry.second);
    }
}

// Out of line: inlined, GCC takes the empty std::optional<DocumentMap> it destroys for one
// holding an uninitialised map (-Wmaybe-uninitialized).
DocumentMap::~DocumentMap()
{
    if (d_) {
        release(d_);
    }
}

DocumentMap::Data* DocumentMap::allocate(qsizetype capacity)
{
    static_assert(alignof(Data) >= alignof(Entry) && sizeof(Data) % alignof(Entry) == 0);
    if (capacity > std::numeric_limits<int>::max() / static_cast<qsizetype>(sizeof(Entry))) {
        throw std::bad_alloc();
    }
    void* block = ::operator new(sizeof(Data) + static_cast<size_t>(capacity) * sizeof(Entry));
    auto* d = new (block) Data;
    d->capacity = static_cast<int>(capacity);
    return d;
}

void DocumentMap::release(Data* d) noexcept
{
    if (d->ref.deref()) {
        return;
    }
    Entry* entries = d->entries();
    for (int i = 0; i < d->size; ++i) {
        entries[i].~Entry();
    }
    d->~Data();
    ::operator delete(static_cast<void*>(d));
}

DocumentMap::Data& DocumentMap::own(qsizetype capacity)
{
    const bool shared = d_ && d_->ref.loadRelaxed() != 1;
    if (d_ && !shared && d_->capacity >= capacity) {
        return *d_;
    }
    const qsizetype size = this->size();
    Data* fresh = allocate(std::max(capacity, size));
    if (d_) {
        Entry* from = d_->entries();
        Entry* to = fresh->entries();
        for (qsizetype i = 0; i < size; ++i) {
            if (shared) {
                new (to + i) Entry(from[i]);
            } else {
                new (to + i) Entry(std::move(from[i]));
            }
        }
        fresh->size = static_cast<int>(size);
        fresh->index = d_->index;
        release(d_);
    }
    d_ = fresh;
    return *fresh;
}

void DocumentMap::reserve(qsizetype size)
{
    if (size > (d_ ? d_->capacity : 0)) {
        own(size);
    }
}

qsizetype DocumentMap::position(const QString& key) const
{
    if (!d_) {
        return -1;
    }
    const Data& d = *d_;
    if (d.size > kIndexedSize) {
        return d.index.value(key, -1);
    }
    const qsizetype size = key.size();
    const QChar* text = key.constData();
    const Entry* entries = d.entries();
    for (int i = 0; i < d.size; ++i) {
        const QString& candidate = entries[i].first;
        // Keys from the decoder's caches share their characters: the pointer decides first.
        if (candidate.size() == size
            && (candidate.constData() == text
                || std::memcmp(candidate.constData(), text, static_cast<size_t>(size) * sizeof(QChar))
                    == 0)) {
            return i;
        }
    }
    return -1;
}

void DocumentMap::insert(const QString& key, DocumentValue value)
{
    const qsizetype found = position(key);
    if (found >= 0) {
        own(size()).entries()[found].second = std::move(value);
        return;
    }
    const qsizetype size = this->size();
    const qsizetype capacity = d_ ? d_->capacity : 0;
    Data& d = own(size < capacity ? capacity : std::max<qsizetype>(size + 1, 2 * capacity));
    new (d.entries() + size) Entry(key, std::move(value));
    d.size = static_cast<int>(size + 1);
    if (d.size == kIndexedSize + 1) {
        d.index.reserve(d.size);
        for (int i = 0; i < d.size; ++i) {
            d.index.insert(d.entries()[i].first, i);
        }
    } else if (d.size > kIndexedSize) {
        d.index.insert(key, d.size - 1);
    }
}

DocumentMap DocumentMap::withValues(DocumentValue* values) const
{
    DocumentMap map;
    if (!d_ || d_->size == 0) {
        return map;
    }
    const Data& shape = *d_;
    Data* d = allocate(shape.size);
    map.d_ = d;
    const Entry* keys = shape.entries();
    Entry* entries = d->entries();
    for (int i = 0; i < shape.size; ++i) {
        new (entries + i) Entry(keys[i].first, std::move(values[i]));
    }
    d->size = shape.size;
    d->index = shape.index;
    return map;
}

bool DocumentMap::remove(const QString& key)
{
    const qsizetype found = position(key);
    if (found < 0) {
        return false; // a copy stays shared when nothing changes
    }
    Data& d = own(d_->capacity);
    d.index.remove(key); // before the entry goes: the key may be that entry's own
    Entry* entries = d.entries();
    for (int i = static_cast<int>(found); i + 1 < d.size; ++i) {
        entries[i] = std::move(entries[i + 1]);
    }
    entries[d.size - 1].~Entry();
    --d.size;
    if (d.size <= kIndexedSize) {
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
    return found < 0 ? nullptr : &d_->entries()[found].second;
}

DocumentValue DocumentMap::value(const QString& key) const
{
    const DocumentValue* found = find(key);
    return found ? *found : DocumentValue();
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
    for (const Entry& entry : *this) {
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
    for (const Entry& entry : *this) {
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
    const Entry* mine = begin();
    const Entry* theirs = other.begin();
    for (qsizetype i = 0; i < size(); ++i) {
        if (mine[i].first != theirs[i].first || !identicalValues(mine[i].second, theirs[i].second)) {
            return false;
        }
    }
    return true;
}

size_t DocumentMap::hash(size_t seed) const
{
    size_t combined = 0;
    for (const auto& [key, value] : *this) {
        combined += qHashMulti(0, key, value);
    }
    return ::qHash(combined, seed);
}

} // namespace zentavo
