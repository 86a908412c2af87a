#include "backend/http_request_reader.h"

#include <QList>

#include <algorithm>
#include <limits>
#include <optional>

namespace zentavo {

namespace {

HttpRequestReader::Read refused(int status)
{
    HttpRequestReader::Read read;
    read.state = HttpRequestReader::State::Refused;
    read.refusal = status;
    return read;
}

// The length a Content-Length value names, which is decimal digits and nothing else; -1 for
// any other value. Digits beyond what 64 bits hold name a length far too long, not a fault.
qint64 contentLength(const QByteArray& value)
{
    if (value.isEmpty()
        || !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return -1;
    }
    bool fits = false;
    const qint64 length = value.toLongLong(&fits);
    return fits ? length : std::numeric_limits<qint64>::max();
}

} // namespace

HttpRequestReader::Read HttpRequestReader::read(const QByteArray& buffer, const QUrl& base)
{
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        return buffer.size() > maxHeadBytes ? refused(413) : Read {};
    }
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    if (requestLine.size() != 3 || !requestLine.at(2).startsWith("HTTP/1.")) {
        return refused(400);
    }
    Read read;
    read.request.method = requestLine.at(0);
    read.request.url = QUrl(base.toString() + QString::fromLatin1(requestLine.at(1)));
    // The body's length: a proxy in front of the server and the server must agree on where a
    // request ends, or a second request can hide in the first one's body. A length that is
    // not a number, or two that differ, is refused rather than guessed.
    std::optional<qint64> length;
    read.keepAlive = requestLine.at(2) == "HTTP/1.1";
    bool chunked = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) {
            continue;
        }
        const QByteArray name = line.left(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed();
        read.request.headers.emplaceBack(name, value);
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) {
            const qint64 named = contentLength(value);
            if (named < 0 || (length && *length != named)) {
                return refused(400);
            }
            length = named;
        } else if (name.compare("Connection", Qt::CaseInsensitive) == 0) {
            read.keepAlive = value.compare("close", Qt::CaseInsensitive) != 0;
        } else if (name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0) {
            chunked = true;
        }
    }
    if (chunked) {
        return refused(501);
    }
    const qint64 bodyBytes = length.value_or(0);
    if (bodyBytes > maxRequestBytes) {
        return refused(413);
    }
    if (buffer.size() < headEnd + 4 + bodyBytes) {
        return {};
    }
    read.request.body = buffer.mid(headEnd + 4, bodyBytes);
    read.consumed = headEnd + 4 + bodyBytes;
    read.state = State::Complete;
    return read;
}

} // namespace zentavo
