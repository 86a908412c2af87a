#pragma once
// Replies of a server, written in the input, for targets whose reader asks over HTTP.
//
// An input holds one reply, or several separated by a line "--" (`replies`). A reply is its
// status line, header lines ("Name: value"), an empty line and the body; a status that is not
// a positive number stands for a server that cannot be reached (the client's "unavailable").

#include "cloud/http_client.h"
#include "cloud/http_error_codes.h"

#include <QByteArray>
#include <QList>

namespace zentavo::fuzz {

// A reply as the input writes it: a status line, header lines, an empty line, the body.
inline HttpReply parsedReply(const QByteArray& input)
{
    HttpReply reply;
    const qsizetype headEnd = input.indexOf("\n\n");
    const QByteArray head = headEnd < 0 ? input : input.left(headEnd);
    reply.body = headEnd < 0 ? QByteArray() : input.mid(headEnd + 2);
    QList<QByteArray> lines = head.split('\n');
    reply.status = lines.takeFirst().trimmed().toInt();
    for (const QByteArray& line : std::as_const(lines)) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            reply.headers.append({ line.left(colon).trimmed(), line.mid(colon + 1).trimmed() });
    }
    return reply;
}

// The same, where a status that is not positive stands for a server that cannot be reached.
inline Outcome<HttpReply> replyOf(const QByteArray& input)
{
    HttpReply reply = parsedReply(input);
    if (reply.status <= 0)
        return Error(http_error::unavailable, QStringLiteral("no server"));
    return reply;
}

inline QList<QByteArray> replies(const QByteArray& input)
{
    QList<QByteArray> parts;
    qsizetype from = 0;
    for (;;) {
        const qsizetype separator = input.indexOf("\n--\n", from);
        if (separator < 0) {
            parts.append(input.mid(from));
            return parts;
        }
        parts.append(input.mid(from, separator - from));
        from = separator + 4;
    }
}

// Answers the requests in turn with the replies it is given; past the last, the server cannot
// be reached. Keeps every request.
class ScriptedServer : public HttpClient {
public:
    explicit ScriptedServer(QList<QByteArray> script)
        : script_(std::move(script))
    {
    }

    QCoro::Task<Outcome<HttpReply>> send(HttpRequest request) override
    {
        requests.append(request);
        if (requests.size() > script_.size())
            co_return Error(http_error::unavailable, QStringLiteral("no server"));
        co_return replyOf(script_.at(requests.size() - 1));
    }

    QList<HttpRequest> requests;

private:
    QList<QByteArray> script_;
};

} // namespace zentavo::fuzz
