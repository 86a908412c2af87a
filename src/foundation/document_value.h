#pragma once

#include "foundation/geo_point.h"
#include "foundation/timestamp.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QtGlobal>

#include <concepts>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <variant>

namespace zentavo {

class DocumentMap;
class DocumentValue;

using DocumentList = QList<DocumentValue>;

enum class DocumentValueKind { Null, Bool, Integer, Double, Text, Timestamp, Bytes, GeoPoint, List, Map };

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
    DocumentValue(const DocumentMap& value);
    DocumentValue(DocumentMap&& value);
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

    // Each throws TypeError when the value is of another kind.
    bool toBool() const;
    qint64 toInteger() const;
    // Accepts an integer too, converted.
    double toDouble() const;
    double toNumber() const { return toDouble(); }
    const QString& toText() const;
    Timestamp toTimestamp() const;
    const QByteArray& toBytes() const;
    GeoPoint toGeoPoint() const;
    const DocumentList& toList() const;
    const DocumentMap& toMap() const;

    // Same kind and equal value; NaN equals NaN; maps ignore key order.
    bool operator==(const DocumentValue& other) const;

    // Whether both are lists (or maps) held in the same storage.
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

    std::variant<std::monostate, bool, qint64, double, QString, Timestamp, Bytes, GeoPoint,
        std::shared_ptr<const DocumentList>, std::shared_ptr<const DocumentMap>>
        data_;
};

} // namespace zentavo

Q_DECLARE_METATYPE(zentavo::DocumentValue)
