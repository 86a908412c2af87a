#include "cloud/value_order.h"

#include "foundation/document_map.h"

#include <QStringList>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace zentavo {

namespace {

// A number that is not NaN, marked after the class byte so NaN sorts before every number.
constexpr char kNumberValue = 0x01;
constexpr char kNaN = 0x00;
// Arrays and maps end with this byte, lower than every element or entry start.
constexpr char kEnd = 0x00;
constexpr char kEntry = 0x10;

void appendBigEndian(QByteArray& out, quint64 bits, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i) {
        out.append(static_cast<char>((bits >> (i * 8)) & 0xFF));
    }
}

void appendOrderedDouble(QByteArray& out, double value)
{
    if (value == 0.0) {
        value = 0.0; // -0.0 orders and equals as 0.0
    }
    quint64 bits = std::bit_cast<quint64>(value);
    bits = (bits & 0x8000000000000000ULL) != 0 ? ~bits : bits | 0x8000000000000000ULL;
    appendBigEndian(out, bits, 8);
}

void appendInteger(QByteArray& out, qint64 value)
{
    // The double nearest to the integer orders it among all numbers; the exact remainder
    // breaks ties between integers beyond 2^53 that share that double.
    const double approx = static_cast<double>(value);
    qint64 remainder = 0;
    if (approx >= 9223372036854775808.0) {
        remainder = (value - std::numeric_limits<qint64>::max()) - 1;
    } else {
        remainder = value - static_cast<qint64>(approx);
    }
    out.append(kNumberValue);
    appendOrderedDouble(out, approx);
    appendBigEndian(out, static_cast<quint64>(static_cast<quint16>(remainder + 0x8000)), 2);
}

void appendDouble(QByteArray& out, double value)
{
    if (std::isnan(value)) {
        out.append(kNaN);
        return;
    }
    if (std::trunc(value) == value && value >= -9223372036854775808.0 && value < 9223372036854775808.0) {
        appendInteger(out, static_cast<qint64>(value));
        return;
    }
    out.append(kNumberValue);
    appendOrderedDouble(out, value);
    appendBigEndian(out, 0x8000, 2);
}

// Byte strings end with 00 01; a 00 inside is written 00 FF, so a shorter string sorts first.
void appendEscaped(QByteArray& out, const QByteArray& bytes)
{
    for (const char c : bytes) {
        out.append(c);
        if (c == 0) {
            out.append(static_cast<char>(0xFF));
        }
    }
    out.append(static_cast<char>(0x00));
    out.append(static_cast<char>(0x01));
}

} // namespace

ValueOrder::TypeClass ValueOrder::typeClass(const DocumentValue& value)
{
    switch (value.kind()) {
    case DocumentValueKind::Null:
        return NullClass;
    case DocumentValueKind::Bool:
        return BoolClass;
    case DocumentValueKind::Integer:
    case DocumentValueKind::Double:
        return NumberClass;
    case DocumentValueKind::Timestamp:
        return TimestampClass;
    case DocumentValueKind::Text:
        return TextClass;
    case DocumentValueKind::Bytes:
        return BytesClass;
    case DocumentValueKind::GeoPoint:
        return GeoPointClass;
    case DocumentValueKind::List:
        return ArrayClass;
    case DocumentValueKind::Map:
        return MapClass;
    }
    return NullClass;
}

bool ValueOrder::isNaN(const DocumentValue& value)
{
    return value.isDouble() && std::isnan(value.toDouble());
}

void ValueOrder::appendKey(QByteArray& out, const DocumentValue& value)
{
    out.append(static_cast<char>(typeClass(value)));
    switch (value.kind()) {
    case DocumentValueKind::Null:
        return;
    case DocumentValueKind::Bool:
        out.append(value.toBool() ? char(1) : char(0));
        return;
    case DocumentValueKind::Integer:
        appendInteger(out, value.toInteger());
        return;
    case DocumentValueKind::Double:
        appendDouble(out, value.toDouble());
        return;
    case DocumentValueKind::Timestamp: {
        const Timestamp t = value.toTimestamp();
        appendBigEndian(out, static_cast<quint64>(t.seconds()) ^ 0x8000000000000000ULL, 8);
        appendBigEndian(out, static_cast<quint64>(t.nanoseconds()), 4);
        return;
    }
    case DocumentValueKind::Text:
        appendEscaped(out, value.toText().toUtf8());
        return;
    case DocumentValueKind::Bytes:
        appendEscaped(out, value.toBytes());
        return;
    case DocumentValueKind::GeoPoint: {
        const GeoPoint point = value.toGeoPoint();
        appendOrderedDouble(out, point.latitude);
        appendOrderedDouble(out, point.longitude);
        return;
    }
    case DocumentValueKind::List:
        for (const DocumentValue& element : value.toList()) {
            appendKey(out, element);
        }
        out.append(kEnd);
        return;
    case DocumentValueKind::Map: {
        const DocumentMap& map = value.toMap();
        std::vector<std::pair<QByteArray, const DocumentValue*>> entries;
        entries.reserve(static_cast<size_t>(map.size()));
        for (const auto& [k, v] : map) {
            entries.emplace_back(k.toUtf8(), &v);
        }
        std::sort(
            entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [k, v] : entries) {
            out.append(kEntry);
            appendEscaped(out, k);
            appendKey(out, *v);
        }
        out.append(kEnd);
        return;
    }
    }
}

QByteArray ValueOrder::key(const DocumentValue& value)
{
    QByteArray out;
    out.reserve(16);
    appendKey(out, value);
    return out;
}

int ValueOrder::compareKeys(const QByteArray& a, const QByteArray& b)
{
    const qsizetype common = std::min(a.size(), b.size());
    const int c = common == 0 ? 0 : std::memcmp(a.constData(), b.constData(), static_cast<size_t>(common));
    if (c != 0) {
        return c < 0 ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int ValueOrder::compare(const DocumentValue& a, const DocumentValue& b)
{
    return compareKeys(key(a), key(b));
}

bool ValueOrder::queryEquals(const DocumentValue& a, const DocumentValue& b)
{
    return typeClass(a) == typeClass(b) && key(a) == key(b);
}

QByteArray ValueOrder::classEnd(TypeClass typeClass)
{
    return QByteArray(1, static_cast<char>(static_cast<quint8>(typeClass) + 1));
}

} // namespace zentavo
