#pragma once

#include "foundation/geo_point.h"
#include "foundation/timestamp.h"

#include <QAtomicInt>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>

namespace zentavo {

class DocumentValue;

using DocumentList = QList<DocumentValue>;

enum class DocumentValueKind { Null, Bool, Integer, Double, Text, Timestamp, Bytes, GeoPoint, List, Map };

// DocumentMap and DocumentValue are one recursive type, declared here together: a value holds
// a map as itself (one pointer), so the map's class comes first, while DocumentValue is still
// incomplete; its inline members that need a whole value follow DocumentValue below.
// (document_map.h is the header to include for maps.)

// The fields of a document in insertion order. Equality ignores the order; identical()
// does not. Copies share the fields until one of them changes, so a document handed from a
// write to the store and on to its listeners is not copied field by field each time.
//
// Layout: one pointer to a block holding the reference count, the size, the capacity, the
// key index and then the entries themselves, so a decoded map costs one allocation. An empty
// map that was never written holds no block.
class DocumentMap {
public:
    using Entry = std::pair<QString, DocumentValue>;
    using const_iterator = const Entry*;

    DocumentMap() noexcept = default;
    DocumentMap(std::initializer_list<Entry> entries);
    DocumentMap(const DocumentMap& other) noexcept;
    DocumentMap(DocumentMap&& other) noexcept;
    DocumentMap& operator=(const DocumentMap& other) noexcept;
    DocumentMap& operator=(DocumentMap&& other) noexcept;
    ~DocumentMap();

    // Replaces an existing key's value in place, else appends.
    void insert(const QString& key, DocumentValue value);
    // Whether the key was there.
    bool remove(const QString& key);
    // Room for this many entries, so that inserting up to them allocates nothing more.
    void reserve(qsizetype size);
    // A map with this one's keys in this one's order, holding `values` (one per key, moved
    // from). It shares this map's key index, so nothing is hashed: the store's decoder builds
    // each document from a cached map of the same keys this way.
    DocumentMap withValues(DocumentValue* values) const;

    bool contains(const QString& key) const { return find(key) != nullptr; }
    // nullptr when the key is absent (a stored null gives a null value).
    const DocumentValue* find(const QString& key) const;
    // The key's value, or null (or `fallback`) when the key is absent.
    DocumentValue value(const QString& key) const;
    DocumentValue value(const QString& key, const DocumentValue& fallback) const;

    QStringList keys() const;
    qsizetype size() const { return d_ ? d_->size : 0; }
    bool isEmpty() const { return size() == 0; }

    const_iterator begin() const { return d_ ? d_->entries() : nullptr; }
    const_iterator end() const;

    bool operator==(const DocumentMap& other) const;
    // Equal with the same key order everywhere and exactly the same kinds.
    bool identical(const DocumentMap& other) const;
    // Whether both hold the same block of entries (copies of one map, or both never written).
    bool sharesDataWith(const DocumentMap& other) const { return d_ == other.d_; }

    // Independent of key order, like equality.
    friend size_t qHash(const DocumentMap& map, size_t seed = 0) { return map.hash(seed); }

private:
    // Maps up to this size are searched entry by entry, which costs less than hashing the
    // key; larger ones keep a key index.
    static constexpr qsizetype kIndexedSize = 16;

    // The block's head; `capacity` entries follow it in the same allocation, the first
    // `size` of them constructed.
    struct Data {
        QAtomicInt ref { 1 };
        int size = 0;
        int capacity = 0;
        QHash<QString, qsizetype> index; // empty while size is at most kIndexedSize
        Entry* entries() { return reinterpret_cast<Entry*>(this + 1); }
        const Entry* entries() const { return reinterpret_cast<const Entry*>(this + 1); }
    };

    static Data* allocate(qsizetype capacity);
    // Drops one reference, and the block with its entries when it was the last.
    static void release(Data* d) noexcept;
    // The block made this map's own (copied when shared), with room for `capacity` entries.
    Data& own(qsizetype capacity);

    // The position of the key, or -1.
    qsizetype position(const QString& key) const;
    size_t hash(size_t seed) const;

    Data* d_ = nullptr;
};

// One value of a document: null, flag, 64-bit integer, double, text, timestamp, bytes,
// geo point, list or map. Integer 7 and double 7.0 are different values. Lists and maps
// are immutable and shared, so copies are cheap.
class DocumentValue {
public:
    DocumentValue() = default;
    DocumentValue(std::nullptr_t) { }
    DocumentValue(bool value)
        : data_(value)
    {
    }
    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) DocumentValue(T value)
        : data_(static_cast<qint64>(value))
    {
    }
    DocumentValue(double value)
        : data_(value)
    {
    }
    DocumentValue(const QString& value)
        : data_(value)
    {
    }
    DocumentValue(QString&& value)
        : data_(std::move(value))
    {
    }
    // UTF-8 text.
    DocumentValue(const char* value);
    DocumentValue(const Timestamp& value)
        : data_(value)
    {
    }
    DocumentValue(const GeoPoint& value)
        : data_(value)
    {
    }
    DocumentValue(const DocumentList& value);
    DocumentValue(DocumentList&& value);
    DocumentValue(const DocumentMap& value)
        : data_(value)
    {
    }
    DocumentValue(DocumentMap&& value)
        : data_(std::move(value))
    {
    }
    // Keeps a pointer of another type from silently becoming a flag.
    template <class T> DocumentValue(T*) = delete;
    // Bytes are not text: use fromBytes().
    DocumentValue(const QByteArray&) = delete;

    static DocumentValue fromBytes(const QByteArray& bytes);

    DocumentValueKind kind() const { return static_cast<DocumentValueKind>(data_.index()); }
    bool isNull() const { return kind() == DocumentValueKind::Null; }
    bool isBool() const { return kind() == DocumentValueKind::Bool; }
    bool isInteger() const { return kind() == DocumentValueKind::Integer; }
    bool isDouble() const { return kind() == DocumentValueKind::Double; }
    bool isNumber() const { return isInteger() || isDouble(); }
    bool isText() const { return kind() == DocumentValueKind::Text; }
    bool isTimestamp() const { return kind() == DocumentValueKind::Timestamp; }
    bool isBytes() const { return kind() == DocumentValueKind::Bytes; }
    bool isGeoPoint() const { return kind() == DocumentValueKind::GeoPoint; }
    bool isList() const { return kind() == DocumentValueKind::List; }
    bool isMap() const { return kind() == DocumentValueKind::Map; }

    // Each throws TypeError when the value is of another kind. The scalar ones and text are
    // inline: encoders and comparisons read every field through them.
    bool toBool() const { return held<bool>(DocumentValueKind::Bool); }
    qint64 toInteger() const { return held<qint64>(DocumentValueKind::Integer); }
    // Accepts an integer too, converted.
    double toDouble() const
    {
        if (isInteger()) {
            return static_cast<double>(*std::get_if<qint64>(&data_));
        }
        return held<double>(DocumentValueKind::Double);
    }
    double toNumber() const { return toDouble(); }
    const QString& toText() const { return held<QString>(DocumentValueKind::Text); }
    Timestamp toTimestamp() const { return held<Timestamp>(DocumentValueKind::Timestamp); }
    const QByteArray& toBytes() const;
    GeoPoint toGeoPoint() const;
    const DocumentList& toList() const;
    const DocumentMap& toMap() const;

    // Same kind and equal value; NaN equals NaN; maps ignore key order.
    bool operator==(const DocumentValue& other) const;

    // Whether both are lists (or maps) held in the same storage. Empty lists hold none, and
    // so do maps never written: two of them count as sharing it (as two empty QLists do).
    bool sharesDataWith(const DocumentValue& other) const;

    // The program's one text form of a value (logs, parsing, tuples).
    QString toString() const;

    // The text form of a double: shortest round-trip digits, ".0" on whole numbers,
    // exponent form outside [1e-6, 1e21), "NaN", "Infinity", "-Infinity".
    static QString doubleText(double value);
    // The name of a kind, for messages ("integer", "map", ...).
    static QString kindName(DocumentValueKind kind);

    // Consistent with ==. A hidden friend, so an int is never hashed as a value by mistake.
    friend size_t qHash(const DocumentValue& value, size_t seed = 0) { return value.hash(seed); }

private:
    struct Bytes {
        QByteArray data;
        bool operator==(const Bytes&) const = default;
    };

    size_t hash(size_t seed) const;
    [[noreturn]] void throwWrongKind(DocumentValueKind expected) const;
    // The value held as T, which kind `expected` holds; TypeError when it is of another kind.
    template <class T> const T& held(DocumentValueKind expected) const
    {
        if (kind() != expected) {
            throwWrongKind(expected);
        }
        return *std::get_if<T>(&data_);
    }

    // A list sits behind a shared pointer (a QList of a type still incomplete here cannot be
    // a member), an empty list behind a null one, allocating nothing; a map is held as itself.
    std::variant<std::monostate, bool, qint64, double, QString, Timestamp, Bytes, GeoPoint,
        std::shared_ptr<const DocumentList>, DocumentMap>
        data_;
};

inline DocumentMap::DocumentMap(const DocumentMap& other) noexcept
    : d_(other.d_)
{
    if (d_) {
        d_->ref.ref();
    }
}

inline DocumentMap::DocumentMap(DocumentMap&& other) noexcept
    : d_(std::exchange(other.d_, nullptr))
{
}

inline DocumentMap& DocumentMap::operator=(const DocumentMap& other) noexcept
{
    if (other.d_) {
        other.d_->ref.ref(); // first, so assigning a map to itself keeps its block
    }
    if (Data* old = std::exchange(d_, other.d_)) {
        release(old);
    }
    return *this;
}

inline DocumentMap& DocumentMap::operator=(DocumentMap&& other) noexcept
{
    if (this != &other) {
        if (Data* old = std::exchange(d_, std::exchange(other.d_, nullptr))) {
            release(old);
        }
    }
    return *this;
}

inline DocumentMap::const_iterator DocumentMap::end() const
{
    return d_ ? d_->entries() + d_->size : nullptr;
}

} // namespace zentavo

Q_DECLARE_METATYPE(zentavo::DocumentValue)
