/*
 * Converts between JSON text and DocumentValue trees. Reading has two stages: nlohmann parses the
 * bytes into an ordered tree under a depth check, then fromJson rebuilds that tree as document
 * values. Writing needs no such tree, as Writer walks the values and appends to one string. The
 * two directions are not symmetric: timestamps and geo points read back as maps, and bytes as
 * text. Malformed text and numbers JSON cannot hold are reported as FormatError.
 */
#include "foundation/json_codec.h"

#include "foundation/document_map.h"
#include "foundation/format_error.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <string>

namespace zentavo {

namespace {

using Json = nlohmann::ordered_json;

// Recurses once per level of nesting, which parse has already capped. Items and members are copied
// in their order.
DocumentValue fromJson(const Json& json)
{
    switch (json.type()) {
    case Json::value_t::null:
        return {};
    case Json::value_t::boolean:
        return json.get<bool>();
    case Json::value_t::number_integer:
        return json.get<qint64>();
    case Json::value_t::number_unsigned: {
        const auto value = json.get<std::uint64_t>();
        // nlohmann reads literals without a minus sign as unsigned, so ordinary positive numbers
        // come this way. 9223372036854775807 still fits qint64; 9223372036854775808 becomes a
        // double, since a cast would turn it negative.
        if (value > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) {
            return static_cast<double>(value);
        }
        return static_cast<qint64>(value);
    }
    case Json::value_t::number_float:
        return json.get<double>();
    case Json::value_t::string:
        return QString::fromStdString(json.get_ref<const std::string&>());
    case Json::value_t::array: {
        DocumentList list;
        list.reserve(static_cast<qsizetype>(json.size()));
        for (const Json& item : json) {
            list.append(fromJson(item));
        }
        return list;
    }
    case Json::value_t::object: {
        DocumentMap map;
        for (const auto& [key, item] : json.items()) {
            map.insert(QString::fromStdString(key), fromJson(item));
        }
        return map;
    }
    // Parsing JSON text yields neither of these kinds.
    case Json::value_t::binary:
    case Json::value_t::discarded:
        break;
    }
    throw FormatError(QStringLiteral("Unexpected JSON value"));
}

void writeString(std::string& out, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    out += '"';
    for (const char c : utf8) {
        // char may be signed, and then a UTF-8 byte such as 0xC3 would be negative and pass the
        // test for values below 0x20. Unsigned, it is copied as it is.
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (u < 0x20) {
                static const char hex[] = "0123456789abcdef";
                out += "\\u00";
                out += hex[u >> 4];
                out += hex[u & 0xf];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

void writeDouble(std::string& out, double value)
{
    // JSON has no literal for NaN or infinity, so this check must come before any text is added.
    if (!std::isfinite(value)) {
        throw FormatError(QStringLiteral("JSON cannot hold the number ") + DocumentValue::doubleText(value));
    }
    out += DocumentValue::doubleText(value).toStdString();
}

// Appends one value tree to out; indentation changes only the white space. The depth passed along
// is the level of the value being written: a container's items go to depth + 1 and its closing
// bracket returns to depth. A throw from a number leaves partial text in out, which serialize
// never returns.
class Writer {
public:
    explicit Writer(bool indented)
        : indented_(indented)
    {
    }

    void write(const DocumentValue& value, int depth)
    {
        switch (value.kind()) {
        case DocumentValueKind::Null:
            out += "null";
            return;
        case DocumentValueKind::Bool:
            out += value.toBool() ? "true" : "false";
            return;
        case DocumentValueKind::Integer:
            out += std::to_string(value.toInteger());
            return;
        case DocumentValueKind::Double:
            writeDouble(out, value.toDouble());
            return;
        case DocumentValueKind::Text:
            writeString(out, value.toText());
            return;
        case DocumentValueKind::Timestamp: {
            const Timestamp timestamp = value.toTimestamp();
            // Written through a map at the same depth, so it is indented like any other object.
            write(DocumentMap { { QStringLiteral("_seconds"), timestamp.seconds() },
                      { QStringLiteral("_nanoseconds"), timestamp.nanoseconds() } },
                depth);
            return;
        }
        case DocumentValueKind::Bytes:
            writeString(out, QString::fromLatin1(value.toBytes().toBase64()));
            return;
        case DocumentValueKind::GeoPoint: {
            const GeoPoint point = value.toGeoPoint();
            write(DocumentMap { { QStringLiteral("latitude"), point.latitude },
                      { QStringLiteral("longitude"), point.longitude } },
                depth);
            return;
        }
        case DocumentValueKind::List: {
            const DocumentList& list = value.toList();
            // Handled apart so that indented output has "[]" and not brackets on two lines.
            if (list.isEmpty()) {
                out += "[]";
                return;
            }
            out += '[';
            bool first = true;
            for (const DocumentValue& item : list) {
                separate(first, depth + 1);
                write(item, depth + 1);
            }
            close(']', depth);
            return;
        }
        case DocumentValueKind::Map:
            write(value.toMap(), depth);
            return;
        }
    }

    void write(const DocumentMap& map, int depth)
    {
        if (map.isEmpty()) {
            out += "{}";
            return;
        }
        out += '{';
        bool first = true;
        for (const auto& [key, item] : map) {
            separate(first, depth + 1);
            writeString(out, key);
            out += indented_ ? ": " : ":";
            write(item, depth + 1);
        }
        close('}', depth);
    }

    std::string out;

private:
    // Called before each item, so commas stand between items and none follows the last. It clears
    // the caller's flag through the reference.
    void separate(bool& first, int depth)
    {
        if (!first) {
            out += ',';
        }
        first = false;
        newline(depth);
    }

    void close(char bracket, int depth)
    {
        newline(depth);
        out += bracket;
    }

    void newline(int depth)
    {
        if (indented_) {
            out += '\n';
            out.append(static_cast<size_t>(depth) * 2, ' ');
        }
    }

    bool indented_;
};

} // namespace

DocumentValue JsonCodec::parse(const QByteArray& json)
{
    const Json::parser_callback_t limitDepth = [](int depth, Json::parse_event_t event, Json&) {
        // The depth given is the number of containers already open, so the outermost has 0. With a
        // limit of 512, the 512th nested level passes and the 513th throws before its content is
        // read.
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start)
            && depth >= maxDepth) {
            throw FormatError(QStringLiteral("JSON nested deeper than %1 levels").arg(maxDepth));
        }
        return true;
    };
    try {
        const Json parsed = Json::parse(json.cbegin(), json.cend(), limitDepth);
        return fromJson(parsed);
    } catch (const Json::exception& e) {
        // Only nlohmann's own exceptions are reworded; the depth error passes through with its
        // message.
        throw FormatError(QStringLiteral("Malformed JSON: ") + QString::fromUtf8(e.what()));
    }
}

QByteArray JsonCodec::serialize(const DocumentValue& value, bool indented)
{
    Writer writer(indented);
    writer.write(value, 0);
    return QByteArray::fromStdString(writer.out);
}

} // namespace zentavo
