#include "cloud/value_codec.h"

#include "foundation/format_error.h"

#include <QAnyStringView>
#include <QUtf8StringView>
#include <QVarLengthArray>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Writes the stored form into a byte array it grows itself: the bytes go straight in
// through a pointer, with one capacity check per value rather than one per byte.
class Writer {
public:
    explicit Writer(QByteArray& out)
        : out_(out)
        , size_(out.size())
    {
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
    // Leaves the array holding exactly what was written.
    ~Writer() { out_.resize(size_); }

    // Room for at least this many more bytes (called for every value: kept inline).
    Q_ALWAYS_INLINE char* room(qsizetype bytes)
    {
        if (capacity_ - size_ < bytes) {
            grow(bytes);
        }
        return data_ + size_;
    }

    void byte(char value)
    {
        *room(1) = value;
        ++size_;
    }

    void varint(quint64 value)
    {
        char* at = room(10);
        qsizetype used = 0;
        while (value >= 0x80) {
            at[used++] = static_cast<char>((value & 0x7F) | 0x80);
            value >>= 7;
        }
        at[used++] = static_cast<char>(value);
        size_ += used;
    }

    // A tag and a little-endian number of eight bytes.
    void tagged(char tag, quint64 value)
    {
        char* at = room(9);
        at[0] = tag;
        qToLittleEndian(value, at + 1);
        size_ += 9;
    }

    void raw(const char* data, qsizetype length)
    {
        if (length > 0) {
            std::memcpy(room(length), data, static_cast<size_t>(length));
            size_ += length;
        }
    }

    Q_ALWAYS_INLINE void text(const QString& text)
    {
        // Keys and most values are short ASCII: written straight in, without a UTF-8 copy
        // first, the length in one byte.
        const qsizetype length = text.size();
        if (length < 0x80) {
            char* bytes = room(1 + length);
            if (asciiInto(bytes + 1, text.constData(), length)) {
                bytes[0] = static_cast<char>(length);
                size_ += 1 + length;
                return;
            }
        }
        longOrWideText(text);
    }

    Q_NEVER_INLINE void longOrWideText(const QString& text)
    {
        const qsizetype length = text.size();
        if (length >= 0x80) {
            const qsizetype start = size_;
            varint(static_cast<quint64>(length));
            if (asciiInto(room(length), text.constData(), length)) {
                size_ += length;
                return;
            }
            size_ = start;
        }
        const QByteArray utf8 = text.toUtf8();
        varint(static_cast<quint64>(utf8.size()));
        raw(utf8.constData(), utf8.size());
    }

    void map(const DocumentMap& map)
    {
        varint(static_cast<quint64>(map.size()));
        for (const auto& [key, value] : map) {
            text(key);
            this->value(value);
        }
    }

    // The scalars and texts, which are most fields, written in place; the rest by compound().
    Q_ALWAYS_INLINE void value(const DocumentValue& value)
    {
        switch (value.kind()) {
        case DocumentValueKind::Null:
            byte(TagNull);
            return;
        case DocumentValueKind::Bool:
            byte(value.toBool() ? TagTrue : TagFalse);
            return;
        case DocumentValueKind::Integer:
            tagged(TagInteger, static_cast<quint64>(value.toInteger()));
            return;
        case DocumentValueKind::Double:
            tagged(TagDouble, std::bit_cast<quint64>(value.toDouble()));
            return;
        case DocumentValueKind::Text:
            byte(TagText);
            text(value.toText());
            return;
        case DocumentValueKind::Timestamp: {
            const Timestamp t = value.toTimestamp();
            char* at = room(13);
            at[0] = TagTimestamp;
            qToLittleEndian(static_cast<quint64>(t.seconds()), at + 1);
            qToLittleEndian(static_cast<quint32>(t.nanoseconds()), at + 9);
            size_ += 13;
            return;
        }
        default:
            compound(value);
            return;
        }
    }

    Q_NEVER_INLINE void compound(const DocumentValue& value)
    {
        switch (value.kind()) {
        case DocumentValueKind::Bytes: {
            const QByteArray& bytes = value.toBytes();
            byte(TagBytes);
            varint(static_cast<quint64>(bytes.size()));
            raw(bytes.constData(), bytes.size());
            return;
        }
        case DocumentValueKind::GeoPoint: {
            const GeoPoint point = value.toGeoPoint();
            tagged(TagGeoPoint, std::bit_cast<quint64>(point.latitude));
            qToLittleEndian(std::bit_cast<quint64>(point.longitude), room(8));
            size_ += 8;
            return;
        }
        case DocumentValueKind::List: {
            const DocumentList& list = value.toList();
            byte(TagList);
            varint(static_cast<quint64>(list.size()));
            for (const DocumentValue& element : list) {
                this->value(element);
            }
            return;
        }
        case DocumentValueKind::Map:
            byte(TagMap);
            map(value.toMap());
            return;
        default:
            return; // value() writes every other kind
        }
    }

private:
    // Copies UTF-16 units that are all ASCII as bytes; false when one is not (the bytes
    // written by then are left for the caller to overwrite).
    Q_ALWAYS_INLINE static bool asciiInto(char* bytes, const QChar* chars, qsizetype length)
    {
#if defined(__SSE2__)
        // Eight units a step, the last step overlapping the one before it, so a key or short
        // text takes one or two steps and no byte-wise tail.
        const auto units = reinterpret_cast<const char16_t*>(chars);
        if (length >= 8) {
            const auto eight = [&](qsizetype at) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + at));
                if (!allAscii(v)) {
                    return false;
                }
                _mm_storel_epi64(reinterpret_cast<__m128i*>(bytes + at), _mm_packus_epi16(v, v));
                return true;
            };
            qsizetype i = 0;
            for (; i + 8 <= length; i += 8) {
                if (!eight(i)) {
                    return false;
                }
            }
            return i == length || eight(length - 8);
        }
        if (length >= 4) {
            const auto four = [&](qsizetype at) {
                const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(units + at));
                if (!allAscii(v)) {
                    return false;
                }
                const int packed = _mm_cvtsi128_si32(_mm_packus_epi16(v, v));
                std::memcpy(bytes + at, &packed, sizeof(packed));
                return true;
            };
            return four(0) && four(length - 4);
        }
#endif
        for (qsizetype i = 0; i < length; ++i) {
            if (chars[i].unicode() >= 0x80) {
                return false;
            }
            bytes[i] = static_cast<char>(chars[i].unicode());
        }
        return true;
    }

#if defined(__SSE2__)
    // Whether every unit of the vector is below 0x80 (the upper half of a short load is zero).
    static bool allAscii(__m128i v)
    {
        const __m128i high = _mm_and_si128(v, _mm_set1_epi16(static_cast<short>(0xFF80)));
        return _mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) == 0xFFFF;
    }
#endif

    Q_NEVER_INLINE void grow(qsizetype bytes)
    {
        // The array's own capacity first: one appended to again keeps what it had reserved.
        const qsizetype needed = size_ + bytes;
        out_.resize(out_.capacity() >= needed ? out_.capacity() : std::max(2 * out_.capacity(), needed + 64));
        data_ = out_.data();
        capacity_ = out_.size();
    }

    QByteArray& out_;
    qsizetype size_;
    char* data_ = nullptr;
    qsizetype capacity_ = 0; // no room until the first growth makes the array writable here
};

// The hash of the caches below: they need a spread of slots, not a seeded hash, and a
// decode takes one per key and short text, so it reads eight bytes at a time.
size_t cacheHash(const char* bytes, qsizetype size)
{
    constexpr quint64 multiplier = 0x9E3779B97F4A7C15ULL;
    quint64 hash = static_cast<quint64>(size) * multiplier;
    while (size >= 8) {
        quint64 word = 0;
        std::memcpy(&word, bytes, 8);
        hash = (hash ^ word) * multiplier;
        hash ^= hash >> 29;
        bytes += 8;
        size -= 8;
    }
    if (size > 0) {
        quint64 word = 0;
        std::memcpy(&word, bytes, static_cast<size_t>(size));
        hash = (hash ^ word) * multiplier;
    }
    return static_cast<size_t>(hash ^ (hash >> 32));
}

// Whether the text holds these UTF-8 bytes; ASCII is compared in place.
bool sameText(const QString& text, const char* utf8, qsizetype size)
{
    if (text.size() == size) {
        const ushort* chars = text.utf16();
        for (qsizetype i = 0; i < size; ++i) {
            const auto byte = static_cast<unsigned char>(utf8[i]);
            if (byte >= 0x80) {
                return QAnyStringView::equal(text, QUtf8StringView(utf8, size));
            }
            if (chars[i] != byte) {
                return false; // the same up to here, and the first difference is ASCII
            }
        }
        return true;
    }
    return QAnyStringView::equal(text, QUtf8StringView(utf8, size));
}

// Decoded documents repeat their keys, their shapes (the same keys in the same order) and
// many short texts. These direct-mapped caches let decoded values share them instead of
// allocating each anew; a miss costs one hash and replaces the slot.
class TextCache {
public:
    QString text(const char* utf8, qsizetype size) { return text(utf8, size, cacheHash(utf8, size)); }

    // The same for a text whose hash (cacheHash) the caller has already taken.
    QString text(const char* utf8, qsizetype size, size_t hash)
    {
        Slot& slot = slots_[hash % slots_.size()];
        if (!slot.filled || slot.hash != hash || !sameText(slot.text, utf8, size)) {
            slot.filled = true;
            slot.hash = hash;
            slot.text = QString::fromUtf8(utf8, size);
        }
        return slot.text;
    }

private:
    struct Slot {
        bool filled = false;
        size_t hash = 0;
        QString text;
    };
    std::array<Slot, 1024> slots_ {};
};

// Maps by their keys in order, each holding null. A map decoded with a slot's keys takes
// them and their index from it (DocumentMap::withValues); only the maps before a slot holds
// their keys are built key by key. A slot is found by the keys' stored bytes (each key's
// length and UTF-8 bytes, one after the other), so a map of a known shape makes no key text.
class ShapeCache {
public:
    const DocumentMap* find(QByteArrayView keys, size_t hash) const
    {
        const Slot& slot = slots_[hash % slots_.size()];
        return slot.hash == hash && QByteArrayView(slot.keys) == keys ? &slot.map : nullptr;
    }

    // Whether a map of keys with this hash is worth remembering: on the second sighting in a
    // row at its slot. Maps keyed by ids (one family's id, say) seldom repeat, and building a
    // slot for each would cost more than it saves.
    bool seen(size_t hash)
    {
        Slot& slot = slots_[hash % slots_.size()];
        return std::exchange(slot.candidate, hash) == hash;
    }

    void remember(const DocumentMap& map, QByteArrayView keys, size_t hash)
    {
        Slot& slot = slots_[hash % slots_.size()];
        slot.hash = hash;
        slot.keys = keys.toByteArray();
        slot.map = map;
    }

private:
    struct Slot {
        size_t hash = 0;
        QByteArray keys; // the stored bytes of the keys
        DocumentMap map;
        size_t candidate = 0; // the hash of the last keys that missed here
    };

    std::array<Slot, 64> slots_ {};
};

// Texts of up to this many bytes go through the cache; longer ones are rarely repeated.
constexpr qsizetype kCachedTextBytes = 64;
// Maps of up to this many keys are built from a cached shape.
constexpr quint64 kShapedMapKeys = 32;

thread_local TextCache keyCache;
thread_local TextCache textCache;
thread_local ShapeCache shapeCache;

class Reader {
public:
    // The caches are looked up once per document: each thread-local access of a cache costs
    // a call.
    explicit Reader(QByteArrayView bytes)
        : data_(reinterpret_cast<const unsigned char*>(bytes.constData()))
        , size_(static_cast<size_t>(bytes.size()))
        , keys_(keyCache)
        , texts_(textCache)
        , shapes_(shapeCache)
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

    // The UTF-8 bytes of a text or key, after their length.
    QByteArrayView utf8()
    {
        const quint64 length = varint();
        need(length);
        const auto* bytes = reinterpret_cast<const char*>(data_ + position_);
        position_ += length;
        return QByteArrayView(bytes, static_cast<qsizetype>(length));
    }

    QString text(TextCache& cache)
    {
        const QByteArrayView bytes = utf8();
        const char* chars = bytes.data();
        const qsizetype size = bytes.size();
        return size <= kCachedTextBytes ? cache.text(chars, size) : QString::fromUtf8(chars, size);
    }

    DocumentMap map(int depth)
    {
        const quint64 count = varint();
        if (count > size_) {
            fail();
        }
        if (count > kShapedMapKeys) {
            DocumentMap map;
            map.reserve(static_cast<qsizetype>(count));
            for (quint64 i = 0; i < count; ++i) {
                QString key = text(keys_);
                map.insert(key, value(depth + 1));
            }
            return map;
        }
        // The keys' stored bytes are gathered as they come; their texts are made only when no
        // cached shape holds these keys.
        QVarLengthArray<char, 256> keyBytes;
        QVarLengthArray<QByteArrayView, kShapedMapKeys> keys;
        QVarLengthArray<DocumentValue, kShapedMapKeys> values;
        for (quint64 i = 0; i < count; ++i) {
            const size_t start = position_;
            const QByteArrayView key = utf8();
            keyBytes.append(
                reinterpret_cast<const char*>(data_ + start), static_cast<qsizetype>(position_ - start));
            keys.append(key);
            values.append(value(depth + 1));
        }
        const QByteArrayView stored(keyBytes.constData(), keyBytes.size());
        const size_t shapeHash = cacheHash(stored.data(), stored.size());
        if (const DocumentMap* shape = shapes_.find(stored, shapeHash)) {
            return shape->withValues(values.data()); // the shape's keys and index: no search
        }
        DocumentMap map;
        map.reserve(keys.size());
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const QByteArrayView key = keys[i];
            const QString text = key.size() <= kCachedTextBytes ? keys_.text(key.data(), key.size())
                                                                : QString::fromUtf8(key.data(), key.size());
            map.insert(text, std::move(values[i])); // a repeated key: the last value at its first place
        }
        if (map.size() == keys.size() && shapes_.seen(shapeHash)) {
            // The slot keeps the keys, not this document's values.
            QVarLengthArray<DocumentValue, kShapedMapKeys> nulls(keys.size());
            shapes_.remember(map.withValues(nulls.data()), stored, shapeHash);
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
            return DocumentValue(text(texts_));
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
    TextCache& keys_;
    TextCache& texts_;
    ShapeCache& shapes_;
};

} // namespace

void ValueCodec::appendValue(QByteArray& out, const DocumentValue& value)
{
    Writer(out).value(value);
}

QByteArray ValueCodec::encodeDocument(const DocumentMap& data)
{
    QByteArray out;
    appendDocument(out, data);
    return out;
}

void ValueCodec::appendDocument(QByteArray& out, const DocumentMap& data)
{
    Writer writer(out);
    writer.room(512);
    writer.byte(kFormatVersion);
    writer.map(data);
}

DocumentMap ValueCodec::decodeDocument(QByteArrayView bytes)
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
