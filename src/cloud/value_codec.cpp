#include "cloud/value_codec.h"

#include "foundation/format_error.h"

#include <bit>
#include <cstring>

namespace zentavo {

namespace {

constexpr char kFormatVersion = 1;

enum Tag : char {
    TagNull = 'n',
    TagFalse = 'f',
    TagTrue = 't',
    TagInteger = 'i',
    TagDouble = 'd',
    TagText = 's',
    TagTimestamp = 'T',
    TagBytes = 'b',
    TagGeoPoint = 'g',
    TagList = 'a',
    TagMap = 'm',
};

void appendVarint(QByteArray& out, quint64 value)
{
    while (value >= 0x80) {
        out.append(static_cast<char>((value & 0x7F) | 0x80));
        value >>= 7;
    }
    out.append(static_cast<char>(value));
}

void appendFixed(QByteArray& out, quint64 value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        out.append(static_cast<char>((value >> (i * 8)) & 0xFF));
    }
}

void appendText(QByteArray& out, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    appendVarint(out, static_cast<quint64>(utf8.size()));
    out.append(utf8);
}

void appendMap(QByteArray& out, const DocumentMap& map)
{
    appendVarint(out, static_cast<quint64>(map.size()));
    for (const auto& [key, value] : map) {
        appendText(out, key);
        ValueCodec::appendValue(out, value);
    }
}

class Reader {
public:
    explicit Reader(const QByteArray& bytes)
        : data_(reinterpret_cast<const unsigned char*>(bytes.constData()))
        , size_(static_cast<size_t>(bytes.size()))
    {
    }

    bool atEnd() const { return position_ == size_; }

    unsigned char byte()
    {
        need(1);
        return data_[position_++];
    }

    quint64 varint()
    {
        quint64 value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const unsigned char b = byte();
            value |= static_cast<quint64>(b & 0x7F) << shift;
            if ((b & 0x80) == 0) {
                return value;
            }
        }
        fail();
    }

    quint64 fixed(int bytes)
    {
        need(static_cast<size_t>(bytes));
        quint64 value = 0;
        for (int i = 0; i < bytes; ++i) {
            value |= static_cast<quint64>(data_[position_ + static_cast<size_t>(i)]) << (i * 8);
        }
        position_ += static_cast<size_t>(bytes);
        return value;
    }

    QByteArray raw(quint64 length)
    {
        need(length);
        QByteArray bytes(reinterpret_cast<const char*>(data_ + position_), static_cast<qsizetype>(length));
        position_ += length;
        return bytes;
    }

    QString text()
    {
        const quint64 length = varint();
        need(length);
        QString s = QString::fromUtf8(
            reinterpret_cast<const char*>(data_ + position_), static_cast<qsizetype>(length));
        position_ += length;
        return s;
    }

    DocumentMap map(int depth)
    {
        const quint64 count = varint();
        DocumentMap map;
        for (quint64 i = 0; i < count; ++i) {
            QString key = text();
            map.insert(key, value(depth + 1));
        }
        return map;
    }

    DocumentValue value(int depth)
    {
        if (depth > 200) {
            fail();
        }
        switch (static_cast<char>(byte())) {
        case TagNull:
            return DocumentValue();
        case TagFalse:
            return DocumentValue(false);
        case TagTrue:
            return DocumentValue(true);
        case TagInteger:
            return DocumentValue(static_cast<qint64>(fixed(8)));
        case TagDouble:
            return DocumentValue(std::bit_cast<double>(fixed(8)));
        case TagText:
            return DocumentValue(text());
        case TagTimestamp: {
            const auto seconds = static_cast<qint64>(fixed(8));
            const auto nanos = static_cast<qint32>(fixed(4));
            if (nanos < 0 || nanos > 999999999) {
                fail();
            }
            return DocumentValue(Timestamp(seconds, nanos));
        }
        case TagBytes:
            return DocumentValue::fromBytes(raw(varint()));
        case TagGeoPoint: {
            const double latitude = std::bit_cast<double>(fixed(8));
            const double longitude = std::bit_cast<double>(fixed(8));
            return DocumentValue(GeoPoint { latitude, longitude });
        }
        case TagList: {
            const quint64 count = varint();
            if (count > size_) {
                fail();
            }
            DocumentList list;
            list.reserve(static_cast<qsizetype>(count));
            for (quint64 i = 0; i < count; ++i) {
                list.append(value(depth + 1));
            }
            return DocumentValue(std::move(list));
        }
        case TagMap:
            return DocumentValue(map(depth));
        default:
            fail();
        }
    }

    [[noreturn]] static void fail() { throw FormatError(QStringLiteral("The stored document is damaged")); }

private:
    void need(quint64 bytes) const
    {
        if (bytes > size_ - position_) {
            fail();
        }
    }

    const unsigned char* data_;
    size_t size_;
    size_t position_ = 0;
};

} // namespace

void ValueCodec::appendValue(QByteArray& out, const DocumentValue& value)
{
    switch (value.kind()) {
    case DocumentValueKind::Null:
        out.append(TagNull);
        return;
    case DocumentValueKind::Bool:
        out.append(value.toBool() ? TagTrue : TagFalse);
        return;
    case DocumentValueKind::Integer:
        out.append(TagInteger);
        appendFixed(out, static_cast<quint64>(value.toInteger()), 8);
        return;
    case DocumentValueKind::Double:
        out.append(TagDouble);
        appendFixed(out, std::bit_cast<quint64>(value.toDouble()), 8);
        return;
    case DocumentValueKind::Text:
        out.append(TagText);
        appendText(out, value.toText());
        return;
    case DocumentValueKind::Timestamp: {
        const Timestamp t = value.toTimestamp();
        out.append(TagTimestamp);
        appendFixed(out, static_cast<quint64>(t.seconds()), 8);
        appendFixed(out, static_cast<quint64>(static_cast<quint32>(t.nanoseconds())), 4);
        return;
    }
    case DocumentValueKind::Bytes: {
        const QByteArray& bytes = value.toBytes();
        out.append(TagBytes);
        appendVarint(out, static_cast<quint64>(bytes.size()));
        out.append(bytes);
        return;
    }
    case DocumentValueKind::GeoPoint: {
        const GeoPoint point = value.toGeoPoint();
        out.append(TagGeoPoint);
        appendFixed(out, std::bit_cast<quint64>(point.latitude), 8);
        appendFixed(out, std::bit_cast<quint64>(point.longitude), 8);
        return;
    }
    case DocumentValueKind::List: {
        const DocumentList& list = value.toList();
        out.append(TagList);
        appendVarint(out, static_cast<quint64>(list.size()));
        for (const DocumentValue& element : list) {
            appendValue(out, element);
        }
        return;
    }
    case DocumentValueKind::Map:
        out.append(TagMap);
        appendMap(out, value.toMap());
        return;
    }
}

QByteArray ValueCodec::encodeDocument(const DocumentMap& data)
{
    QByteArray out;
    out.reserve(256);
    out.append(kFormatVersion);
    appendMap(out, data);
    return out;
}

DocumentMap ValueCodec::decodeDocument(const QByteArray& bytes)
{
    Reader reader(bytes);
    if (reader.byte() != kFormatVersion) {
        Reader::fail();
    }
    DocumentMap map = reader.map(0);
    if (!reader.atEnd()) {
        Reader::fail();
    }
    return map;
}

} // namespace zentavo
