#include "foundation/document_value.h"

#include "foundation/document_map.h"
#include "foundation/type_error.h"

#include <QHashFunctions>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace zentavo {

DocumentValue::DocumentValue(const char* value)
    : data_(QString::fromUtf8(value))
{
}

namespace {

// An empty list is held as a null pointer and read as this one.
const DocumentList& emptyList()
{
    static const DocumentList empty;
    return empty;
}

} // namespace

DocumentValue::DocumentValue(const DocumentList& value)
    : data_(value.isEmpty() ? nullptr : std::make_shared<const DocumentList>(value))
{
}

DocumentValue::DocumentValue(DocumentList&& value)
    : data_(value.isEmpty() ? nullptr : std::make_shared<const DocumentList>(std::move(value)))
{
}

DocumentValue DocumentValue::fromBytes(const QByteArray& bytes)
{
    DocumentValue value;
    value.data_ = Bytes { bytes };
    return value;
}

void DocumentValue::throwWrongKind(DocumentValueKind expected) const
{
    throw TypeError(QStringLiteral("Expected a value of kind %1, got %2: %3")
                        .arg(kindName(expected), kindName(kind()), toString()));
}

const QByteArray& DocumentValue::toBytes() const
{
    if (!isBytes()) {
        throwWrongKind(DocumentValueKind::Bytes);
    }
    return std::get<Bytes>(data_).data;
}

GeoPoint DocumentValue::toGeoPoint() const
{
    if (!isGeoPoint()) {
        throwWrongKind(DocumentValueKind::GeoPoint);
    }
    return std::get<GeoPoint>(data_);
}

const DocumentList& DocumentValue::toList() const
{
    if (!isList()) {
        throwWrongKind(DocumentValueKind::List);
    }
    const auto& list = std::get<std::shared_ptr<const DocumentList>>(data_);
    return list ? *list : emptyList();
}

const DocumentMap& DocumentValue::toMap() const
{
    if (!isMap()) {
        throwWrongKind(DocumentValueKind::Map);
    }
    return std::get<DocumentMap>(data_);
}

bool DocumentValue::operator==(const DocumentValue& other) const
{
    if (kind() != other.kind()) {
        return false;
    }
    switch (kind()) {
    case DocumentValueKind::Double: {
        const double a = std::get<double>(data_);
        const double b = std::get<double>(other.data_);
        return a == b || (std::isnan(a) && std::isnan(b));
    }
    case DocumentValueKind::GeoPoint: {
        // The parts by the doubles' rule, so a point read from a damaged or foreign file
        // with a NaN part still equals itself.
        const GeoPoint a = std::get<GeoPoint>(data_);
        const GeoPoint b = std::get<GeoPoint>(other.data_);
        const auto same = [](double x, double y) { return x == y || (std::isnan(x) && std::isnan(y)); };
        return same(a.latitude, b.latitude) && same(a.longitude, b.longitude);
    }
    case DocumentValueKind::List: {
        const auto& a = std::get<std::shared_ptr<const DocumentList>>(data_);
        const auto& b = std::get<std::shared_ptr<const DocumentList>>(other.data_);
        return a == b || toList() == other.toList();
    }
    case DocumentValueKind::Map:
        return std::get<DocumentMap>(data_) == std::get<DocumentMap>(other.data_);
    default:
        return data_ == other.data_;
    }
}

bool DocumentValue::sharesDataWith(const DocumentValue& other) const
{
    if (kind() != other.kind()) {
        return false;
    }
    if (isList()) {
        return std::get<std::shared_ptr<const DocumentList>>(data_)
            == std::get<std::shared_ptr<const DocumentList>>(other.data_);
    }
    if (isMap()) {
        return std::get<DocumentMap>(data_).sharesDataWith(std::get<DocumentMap>(other.data_));
    }
    return false;
}

QString DocumentValue::toString() const
{
    switch (kind()) {
    case DocumentValueKind::Null:
        return QStringLiteral("null");
    case DocumentValueKind::Bool:
        return std::get<bool>(data_) ? QStringLiteral("true") : QStringLiteral("false");
    case DocumentValueKind::Integer:
        return QString::number(std::get<qint64>(data_));
    case DocumentValueKind::Double:
        return doubleText(std::get<double>(data_));
    case DocumentValueKind::Text:
        return std::get<QString>(data_);
    case DocumentValueKind::Timestamp:
        return std::get<Timestamp>(data_).toString();
    case DocumentValueKind::Bytes:
        return QStringLiteral("Bytes(") + QString::fromLatin1(std::get<Bytes>(data_).data.toBase64())
            + QLatin1Char(')');
    case DocumentValueKind::GeoPoint:
        return std::get<GeoPoint>(data_).toString();
    case DocumentValueKind::List: {
        QString text = QStringLiteral("[");
        bool first = true;
        for (const DocumentValue& item : toList()) {
            if (!first) {
                text += QStringLiteral(", ");
            }
            first = false;
            text += item.toString();
        }
        return text + QLatin1Char(']');
    }
    case DocumentValueKind::Map: {
        QString text = QStringLiteral("{");
        bool first = true;
        for (const auto& [key, item] : toMap()) {
            if (!first) {
                text += QStringLiteral(", ");
            }
            first = false;
            text += key + QStringLiteral(": ") + item.toString();
        }
        return text + QLatin1Char('}');
    }
    }
    return {};
}

QString DocumentValue::doubleText(double value)
{
    if (std::isnan(value)) {
        return QStringLiteral("NaN");
    }
    if (std::isinf(value)) {
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    }
    if (value == 0.0) {
        return std::signbit(value) ? QStringLiteral("-0.0") : QStringLiteral("0.0");
    }
    // Shortest round-trip digits in scientific form: d[.ddd]e[+-]x.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string scientific(buffer, result.ptr);
    const auto ePos = scientific.find('e');
    std::string mantissa = scientific.substr(0, ePos);
    const int exponent = std::atoi(scientific.c_str() + ePos + 1);
    std::string sign;
    if (mantissa.front() == '-') {
        sign = "-";
        mantissa.erase(0, 1);
    }
    std::string digits;
    for (char c : mantissa) {
        if (c != '.') {
            digits += c;
        }
    }
    const int k = static_cast<int>(digits.size());
    // value = 0.d1...dk * 10^n
    const int n = exponent + 1;
    std::string text;
    if (k <= n && n <= 21) {
        text = digits + std::string(static_cast<size_t>(n - k), '0') + ".0";
    } else if (0 < n && n <= 21) {
        text = digits.substr(0, static_cast<size_t>(n)) + "." + digits.substr(static_cast<size_t>(n));
    } else if (-6 < n && n <= 0) {
        text = "0." + std::string(static_cast<size_t>(-n), '0') + digits;
    } else {
        text = digits.substr(0, 1);
        if (k > 1) {
            text += "." + digits.substr(1);
        }
        text += (n - 1 >= 0 ? "e+" : "e-") + std::to_string(std::abs(n - 1));
    }
    return QString::fromLatin1(sign + text);
}

QString DocumentValue::kindName(DocumentValueKind kind)
{
    switch (kind) {
    case DocumentValueKind::Null:
        return QStringLiteral("null");
    case DocumentValueKind::Bool:
        return QStringLiteral("bool");
    case DocumentValueKind::Integer:
        return QStringLiteral("integer");
    case DocumentValueKind::Double:
        return QStringLiteral("double");
    case DocumentValueKind::Text:
        return QStringLiteral("text");
    case DocumentValueKind::Timestamp:
        return QStringLiteral("timestamp");
    case DocumentValueKind::Bytes:
        return QStringLiteral("bytes");
    case DocumentValueKind::GeoPoint:
        return QStringLiteral("geo point");
    case DocumentValueKind::List:
        return QStringLiteral("list");
    case DocumentValueKind::Map:
        return QStringLiteral("map");
    }
    return {};
}

size_t DocumentValue::hash(size_t seed) const
{
    const DocumentValue& value = *this;
    const size_t kindSeed = ::qHash(static_cast<int>(value.kind()), seed);
    switch (value.kind()) {
    case DocumentValueKind::Null:
        return kindSeed;
    case DocumentValueKind::Bool:
        return ::qHash(value.toBool(), kindSeed);
    case DocumentValueKind::Integer:
        return ::qHash(value.toInteger(), kindSeed);
    case DocumentValueKind::Double: {
        const double d = value.toDouble();
        // Every NaN is equal to every other, and 0.0 to -0.0.
        if (std::isnan(d)) {
            return ::qHash(quint64(0x7ff8000000000000ULL), kindSeed);
        }
        return ::qHash(d == 0.0 ? 0.0 : d, kindSeed);
    }
    case DocumentValueKind::Text:
        return ::qHash(value.toText(), kindSeed);
    case DocumentValueKind::Timestamp:
        return qHash(value.toTimestamp(), kindSeed);
    case DocumentValueKind::Bytes:
        return ::qHash(value.toBytes(), kindSeed);
    case DocumentValueKind::GeoPoint: {
        GeoPoint point = value.toGeoPoint();
        // Every NaN part alike, as == compares them.
        for (double* part : { &point.latitude, &point.longitude }) {
            if (std::isnan(*part)) {
                *part = std::numeric_limits<double>::quiet_NaN();
            }
        }
        return qHash(point, kindSeed);
    }
    case DocumentValueKind::List: {
        size_t h = kindSeed;
        for (const DocumentValue& item : value.toList()) {
            h = qHash(item, h);
        }
        return h;
    }
    case DocumentValueKind::Map:
        return qHash(value.toMap(), kindSeed);
    }
    return kindSeed;
}

} // namespace zentavo
