#pragma once

#include "cloud/http_request.h"

#include <QByteArray>
#include <QUrl>

namespace zentavo {

// Reads one HTTP/1.1 request from the front of what a connection has sent so far: the
// loopback server's parsing, apart from its sockets so that any bytes can be tried on it.
class HttpRequestReader {
public:
    static constexpr qint64 maxRequestBytes = 64LL * 1024 * 1024;
    // A head longer than this without its end is refused.
    static constexpr qsizetype maxHeadBytes = 64 * 1024;

    enum class State {
        // More bytes are needed; nothing was taken.
        Incomplete,
        // A whole request was read: `request`, `keepAlive` and `consumed` are set.
        Complete,
        // The connection must be answered with `refusal` and closed.
        Refused,
    };

    struct Read {
        State state = State::Incomplete;
        HttpRequest request;
        bool keepAlive = false;
        // The bytes the request took from the front of the buffer.
        qsizetype consumed = 0;
        // 400 (malformed, also a Content-Length that is not digits or two that differ), 413 (too
        // large) or 501 (chunked bodies).
        int refusal = 0;
    };

    // The request target is resolved against `base` ("http://127.0.0.1:<port>").
    static Read read(const QByteArray& buffer, const QUrl& base);
};

} // namespace zentavo
