/*
 * Turns byte arrays into gzip streams and back, wholly in memory, with zlib doing the work.
 * inflate grows its result step by step, because the final size is not known beforehand, and
 * reports failure through Outcome. deflate gets an upper bound from zlib first and needs one call.
 * Both share the window setting, so what one writes the other can read.
 */
#include "foundation/gzip_codec.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace zentavo {

namespace {
// zlib's window bits plus 16: a gzip header and trailer instead of the zlib ones.
constexpr int gzipWindowBits = 15 + 16;
constexpr qint64 stepBytes = 256 * 1024;

Error formatError(const QString& message)
{
    return Error(QStringLiteral("format-error"), message);
}

Bytef* bytesOf(const QByteArray& bytes)
{
    // zlib's input pointer is not const in its older declarations; it never writes through it.
    return reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
}
} // namespace

Outcome<QByteArray> GzipCodec::inflate(const QByteArray& compressed, qint64 maxBytes)
{
    // zlib counts input in a uInt, so a longer array would lose its high bits in the cast below.
    if (compressed.size() > std::numeric_limits<uInt>::max())
        return formatError(QStringLiteral("compressed data too large"));
    z_stream stream {};
    if (inflateInit2(&stream, gzipWindowBits) != Z_OK)
        return formatError(QStringLiteral("cannot start inflating"));
    stream.next_in = bytesOf(compressed);
    stream.avail_in = static_cast<uInt>(compressed.size());

    QByteArray out;
    int status = Z_OK;
    // Z_OK means the stream has not ended. When input runs out early, zlib makes no progress and
    // answers Z_BUF_ERROR with avail_in at 0, which ends the loop as truncated data; empty input
    // ends the same way.
    while (status == Z_OK) {
        if (out.size() >= maxBytes + 1) {
            inflateEnd(&stream);
            return Error(
                QStringLiteral("too-large"), QStringLiteral("inflated data exceeds %1 bytes").arg(maxBytes));
        }
        // One byte beyond the cap tells an exact fit from an overflow.
        const qint64 room = std::min(stepBytes, maxBytes + 1 - out.size());
        const qsizetype used = out.size();
        out.resize(used + room);
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + used);
        stream.avail_out = static_cast<uInt>(room);
        status = ::inflate(&stream, Z_NO_FLUSH);
        // avail_out is what zlib left unused, so the array shrinks to the bytes really written.
        out.resize(used + room - stream.avail_out);
        if (status == Z_BUF_ERROR && stream.avail_in == 0)
            break;
        if (status == Z_BUF_ERROR)
            status = Z_OK;
    }
    const QString message = stream.msg ? QString::fromUtf8(stream.msg) : QString();
    inflateEnd(&stream);
    // With maxBytes 10 the first step offers 11 bytes: a 10-byte result passes, while an 11-byte
    // one that ends the stream right there is caught here.
    if (out.size() > maxBytes)
        return Error(
            QStringLiteral("too-large"), QStringLiteral("inflated data exceeds %1 bytes").arg(maxBytes));
    if (status != Z_STREAM_END)
        return formatError(message.isEmpty() ? QStringLiteral("truncated gzip data") : message);
    return out;
}

QByteArray GzipCodec::deflate(const QByteArray& bytes)
{
    z_stream stream {};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, gzipWindowBits, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(bytes.size()))), '\0');
    stream.next_in = bytesOf(bytes);
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    ::deflate(&stream, Z_FINISH);
    out.resize(static_cast<qsizetype>(stream.total_out));
    deflateEnd(&stream);
    return out;
}

} // namespace zentavo
