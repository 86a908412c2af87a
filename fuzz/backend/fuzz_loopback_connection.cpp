// The loopback server's connection (LoopbackHttpServer) on any bytes a client could send over
// one connection, in pieces, through a real socket: its buffering of what arrives, one request
// answered at a time while later ones wait, the Host and Origin checks, and its bound on what
// waits behind a request being answered (small here, 2 KiB, so that inputs reach it).
//
// The input is what the client sends; a line "~~" splits it into pieces sent one after another,
// each once the server has read the ones before. "@host@" stands for the server's own
// "127.0.0.1:<port>". The handler answers each request with its method, target and body
// length; a request whose target starts with "/slow" is answered on a later turn of the loop.
//
// What must hold: the answers are replies of HTTP/1.1, each with the length it says, in the
// order of the requests the request reader reads from the bytes; a request the reader refuses,
// or the server does not serve, is answered with that refusal and the connection closed; a
// request that asks for it closes the connection after its answer; the only other end is the
// bound's 413, after which nothing more is sent.

#include "fuzz/fuzz_target.h"

#include "backend/http_request_reader.h"
#include "backend/loopback_http_server.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>

#include <chrono>

using namespace zentavo;

namespace {

constexpr qint64 queueLimit = 2048;

QByteArray echo(const HttpRequest& request)
{
    return request.method + ' ' + request.url.path(QUrl::FullyEncoded).toUtf8() + ' '
        + QByteArray::number(request.body.size());
}

LoopbackHttpServer& server()
{
    static LoopbackHttpServer* made = [] {
        fuzz::ensureApplication();
        auto* s = new LoopbackHttpServer([](HttpRequest request) -> QCoro::Task<HttpReply> {
            const bool slow = request.url.path().startsWith(QLatin1String("/slow"));
            const QByteArray body = echo(request);
            if (slow)
                co_await QCoro::sleepFor(std::chrono::milliseconds(1));
            co_return HttpReply { 200, { { "Content-Type", "text/plain" } }, body };
        });
        ZENTAVO_FUZZ_CHECK(s->listen());
        s->setMaxQueuedBytes(queueLimit);
        return s;
    }();
    return *made;
}

struct Expected {
    // The answers' status lines' codes and, for 200, the bodies, in order.
    QList<std::pair<int, QByteArray>> answers;
    // Whether the server closes the connection after the last answer.
    bool closes = false;
};

Expected expectedOf(QByteArray buffer, const QUrl& base, quint16 port)
{
    Expected expected;
    for (;;) {
        HttpRequestReader::Read read = HttpRequestReader::read(buffer, base);
        if (read.state == HttpRequestReader::State::Incomplete)
            return expected;
        if (read.state == HttpRequestReader::State::Refused) {
            expected.answers.append({ read.refusal, QByteArray() });
            expected.closes = true;
            return expected;
        }
        if (const int refused = LoopbackHttpServer::refusal(read.request, port, {}); refused != 0) {
            expected.answers.append({ refused, QByteArray() });
            expected.closes = true;
            return expected;
        }
        expected.answers.append({ 200, echo(read.request) });
        buffer.remove(0, read.consumed);
        if (!read.keepAlive) {
            expected.closes = true;
            return expected;
        }
    }
}

struct Reply {
    int status = 0;
    QByteArray body;
};

// The replies at the front of what the server sent; false when it is not a reply. A reply
// to HEAD names the length of the body it does not send.
bool readReplies(QByteArray received, const Expected& expected, QList<Reply>& replies)
{
    while (!received.isEmpty()) {
        const qsizetype end = received.indexOf("\r\n\r\n");
        if (end < 0)
            return false;
        const QList<QByteArray> lines = received.left(end).split('\n');
        const QList<QByteArray> status = lines.first().trimmed().split(' ');
        if (status.size() < 2 || status.first() != "HTTP/1.1")
            return false;
        qsizetype length = -1;
        for (const QByteArray& line : lines) {
            if (line.startsWith("Content-Length: "))
                length = line.mid(16).trimmed().toLongLong();
        }
        const qsizetype index = replies.size();
        if (index < expected.answers.size() && expected.answers.at(index).second.startsWith("HEAD ")
            && status.at(1).toInt() == expected.answers.at(index).first)
            length = 0;
        if (length < 0 || received.size() < end + 4 + length)
            return false;
        replies.append({ status.at(1).toInt(), received.mid(end + 4, length) });
        received.remove(0, end + 4 + length);
    }
    return true;
}

} // namespace

ZENTAVO_FUZZ_TARGET(loopback_connection)
{
    LoopbackHttpServer& loopback = server();
    const QByteArray host = "127.0.0.1:" + QByteArray::number(loopback.port());
    QByteArray input = fuzz::bytes(data, size);
    input.replace("@host@", host);
    QList<QByteArray> sent;
    for (qsizetype from = 0; from <= input.size();) {
        qsizetype split = input.indexOf("\n~~\n", from);
        if (split < 0)
            split = input.size();
        sent.append(input.mid(from, split - from));
        from = split + 4;
    }
    const QByteArray all = sent.join();
    const Expected expected = expectedOf(all, loopback.baseUrl(), loopback.port());

    QTcpSocket client;
    QByteArray received;
    bool closed = false;
    QObject::connect(&client, &QTcpSocket::readyRead, [&] { received += client.readAll(); });
    QObject::connect(&client, &QTcpSocket::disconnected, [&] { closed = true; });
    client.connectToHost(QHostAddress::LocalHost, loopback.port());
    const auto runFor = [](int turns) {
        for (int i = 0; i < turns; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    };
    QElapsedTimer time;
    time.start();
    while (client.state() != QAbstractSocket::ConnectedState && time.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ZENTAVO_FUZZ_CHECK(client.state() == QAbstractSocket::ConnectedState);
    for (const QByteArray& piece : sent) {
        if (closed)
            break;
        client.write(piece);
        client.flush();
        runFor(4);
    }
    // Until every answer came, or the server closed the connection.
    const auto done = [&] {
        QList<Reply> replies;
        return closed
            || (readReplies(received, expected, replies) && replies.size() >= expected.answers.size());
    };
    while (!done() && time.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (expected.closes) {
        while (!closed && time.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    runFor(4);
    received += client.readAll();

    QList<Reply> replies;
    const bool readable = readReplies(received, expected, replies);
    ZENTAVO_FUZZ_CHECK(readable);
    bool cutShort = false;
    for (qsizetype i = 0; i < replies.size(); ++i) {
        if (i >= expected.answers.size() || replies.at(i).status != expected.answers.at(i).first) {
            // The bound: what waited behind an answer was too much; nothing comes after it.
            ZENTAVO_FUZZ_CHECK(replies.at(i).status == 413 && i + 1 == replies.size());
            ZENTAVO_FUZZ_CHECK(all.size() > queueLimit);
            cutShort = true;
            break;
        }
        if (replies.at(i).status == 200 && !expected.answers.at(i).second.startsWith("HEAD "))
            ZENTAVO_FUZZ_CHECK(replies.at(i).body == expected.answers.at(i).second);
    }
    if (!cutShort)
        ZENTAVO_FUZZ_CHECK(replies.size() == expected.answers.size());
    if (expected.closes || cutShort)
        ZENTAVO_FUZZ_CHECK(closed);
    client.abort();
    runFor(2);
    return 0;
}
