#include "backend/http_request_reader.h"

#include <QList>

namespace zentavo {

namespace {

HttpRequestReader::Read refused(int status)
{
    HttpRequestReader::Read read;
    read.state = HttpRequestReader::State::Refused;
    read.refusal = status;
    return read;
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
    qint64 length = 0;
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
            length = value.toLongLong();
        } else if (name.compare("Connection", Qt::CaseInsensitive) == 0) {
            read.keepAlive = value.compare("close", Qt::CaseInsensitive) != 0;
        } else if (name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0) {
            chunked = true;
        }
    }
    if (chunked || length < 0 || length > maxRequestBytes) {
        return refused(chunked ? 501 : 413);
    }
    if (buffer.size() < headEnd + 4 + length) {
        return {};
    }
    read.request.body = buffer.mid(headEnd + 4, length);
    read.consumed = headEnd + 4 + length;
    read.state = State::Complete;
    return read;
}

} // namespace zentavo
