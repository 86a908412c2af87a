#include "backend/loopback_http_server.h"

#include "backend/http_request_reader.h"

#include <QPointer>
#include <QSslServer>
#include <QTcpSocket>

namespace zentavo {

namespace {

const char* const bufferProperty = "zentavo.buffer";
const char* const busyProperty = "zentavo.busy";
// Set once the server closes the connection: nothing more it sends is read.
const char* const closingProperty = "zentavo.closing";
// Set once the connection was refused: the answer still being made is not sent.
const char* const refusedProperty = "zentavo.refused";

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 413:
        return "Payload Too Large";
    case 421:
        return "Misdirected Request";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

QByteArray serialize(const HttpReply& reply, bool keepAlive, bool headOnly)
{
    QByteArray out
        = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    for (const auto& [name, value] : reply.headers) {
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0
            || name.compare("Connection", Qt::CaseInsensitive) == 0) {
            continue;
        }
        out += name + ": " + value + "\r\n";
    }
    out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    out += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    out += "\r\n";
    if (!headOnly) {
        out += reply.body;
    }
    return out;
}

// The names this server answers to: the loopback address and localhost, then the served
// names.
// An IPv6 literal stands in brackets in a Host and in an address.
QString hostSpelling(const QString& name)
{
    return name.contains(u':') && !name.startsWith(u'[') ? u'[' + name + u']' : name;
}

QStringList ownNames(const QStringList& servedNames)
{
    QStringList names { QStringLiteral("127.0.0.1"), QStringLiteral("localhost") };
    for (const QString& name : servedNames) {
        const QString spelled = hostSpelling(name);
        if (!names.contains(spelled, Qt::CaseInsensitive)) {
            names.append(spelled);
        }
    }
    return names;
}

// True when the Host names one of them on this server's port (the port may be left out
// when it is the scheme's own).
bool namesThisServer(const QByteArray& host, quint16 port, const QStringList& names, quint16 schemePort)
{
    const QString lower = QString::fromLatin1(host).toLower();
    const QString suffix = u':' + QString::number(port);
    for (const QString& name : names) {
        if (lower == name.toLower() + suffix || (port == schemePort && lower == name.toLower())) {
            return true;
        }
    }
    return false;
}

bool sameOrigin(const QUrl& a, const QUrl& b)
{
    const auto defaultPort
        = [](const QUrl& url) { return url.scheme() == QLatin1String("https") ? 443 : 80; };
    return a.isValid() && b.isValid() && !a.host().isEmpty() && a.scheme() == b.scheme()
        && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
        && a.port(defaultPort(a)) == b.port(defaultPort(b));
}

} // namespace

int LoopbackHttpServer::refusal(const HttpRequest& request, quint16 port, const QList<QUrl>& origins)
{
    return refusal(request, port, origins, {}, QStringLiteral("http"));
}

int LoopbackHttpServer::refusal(const HttpRequest& request, quint16 port, const QList<QUrl>& origins,
    const QStringList& servedNames, const QString& scheme)
{
    int hosts = 0;
    QByteArray host;
    for (const auto& [name, value] : request.headers) {
        if (name.compare("Host", Qt::CaseInsensitive) == 0) {
            ++hosts;
            host = value;
        }
    }
    if (hosts != 1) {
        return 400;
    }
    const QStringList names = ownNames(servedNames);
    const quint16 schemePort = scheme == QLatin1String("https") ? 443 : 80;
    if (!namesThisServer(host, port, names, schemePort)) {
        return 421;
    }
    const QByteArray originHeader = request.header("Origin");
    if (originHeader.isNull()) {
        return 0;
    }
    // "null" (a sandboxed frame, a local file) and anything that is not an address is foreign.
    const QUrl origin(QString::fromLatin1(originHeader), QUrl::StrictMode);
    for (const QString& own : names) {
        if (sameOrigin(origin, QUrl(QStringLiteral("%1://%2:%3").arg(scheme, own).arg(port)))) {
            return 0;
        }
    }
    for (const QUrl& trusted : origins) {
        if (sameOrigin(origin, trusted)) {
            return 0;
        }
    }
    return 403;
}

LoopbackHttpServer::LoopbackHttpServer(Handler handler, QObject* parent)
    : QObject(parent)
    , m_handler(std::move(handler))
    , m_server(std::make_unique<QTcpServer>())
{
    connect(m_server.get(), &QTcpServer::newConnection, this, &LoopbackHttpServer::accept);
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    close();
}

bool LoopbackHttpServer::listen(quint16 port)
{
    return m_server->listen(QHostAddress::LocalHost, port);
}

bool LoopbackHttpServer::listenTls(const QHostAddress& address, quint16 port, const QSslConfiguration& tls)
{
    m_server->close();
    auto server = std::make_unique<QSslServer>();
    server->setSslConfiguration(tls);
    server->setHandshakeTimeout(handshakeTimeoutMs);
    // A connection is handed over only once its handshake is done; one that fails it (plain
    // HTTP, an untrusting client) is dropped by the server without reaching the handler.
    connect(server.get(), &QTcpServer::pendingConnectionAvailable, this, &LoopbackHttpServer::accept);
    m_server = std::move(server);
    m_tls = true;
    return m_server->listen(address, port);
}

void LoopbackHttpServer::close()
{
    m_server->close();
}

quint16 LoopbackHttpServer::port() const
{
    return m_server->serverPort();
}

QUrl LoopbackHttpServer::baseUrl() const
{
    const QString host
        = m_servedNames.isEmpty() ? QStringLiteral("127.0.0.1") : hostSpelling(m_servedNames.first());
    return QUrl(QStringLiteral("%1://%2:%3").arg(m_tls ? "https" : "http", host).arg(port()));
}

void LoopbackHttpServer::setServedNames(QStringList names)
{
    m_servedNames = std::move(names);
}

void LoopbackHttpServer::setTrustedOrigins(QList<QUrl> origins)
{
    m_trustedOrigins = std::move(origins);
}

void LoopbackHttpServer::setUpgradeTaker(const QString& path, UpgradeTaker taker)
{
    m_upgradePath = path;
    m_upgradeTaker = std::move(taker);
}

bool LoopbackHttpServer::handOver(QTcpSocket* socket)
{
    // The taker reads the request itself, so only its head is looked at here, with nothing read
    // before it. A head that has not all come yet goes the usual way.
    const QByteArray start = socket->peek(HttpRequestReader::maxHeadBytes);
    const qsizetype headEnd = start.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        return false;
    }
    const HttpRequestReader::Read read = HttpRequestReader::read(start.left(headEnd + 4), baseUrl());
    if (read.state != HttpRequestReader::State::Complete || read.request.url.path() != m_upgradePath
        || read.request.header("Upgrade").toLower() != "websocket"
        || refusal(read.request, port(), m_trustedOrigins, m_servedNames,
               m_tls ? QStringLiteral("https") : QStringLiteral("http"))
            != 0) {
        return false;
    }
    ++m_requestCount;
    socket->disconnect();
    socket->setParent(nullptr);
    m_upgradeTaker(socket);
    return true;
}

void LoopbackHttpServer::accept()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void LoopbackHttpServer::readFrom(QTcpSocket* socket)
{
    if (socket->property(closingProperty).toBool()) {
        socket->readAll();
        return;
    }
    if (socket->property(busyProperty).toBool()) {
        // What comes behind the request being answered stays in the socket until it is answered.
        const qint64 queued
            = socket->property(bufferProperty).toByteArray().size() + socket->bytesAvailable();
        if (queued > m_maxQueuedBytes) {
            socket->setProperty(closingProperty, true);
            socket->setProperty(refusedProperty, true);
            socket->setProperty(bufferProperty, QByteArray());
            socket->readAll();
            socket->write(serialize(HttpReply { 413, { { "Content-Type", "text/plain; charset=utf-8" } },
                                        "Too much was sent before the answer to the request before it" },
                false, false));
            socket->disconnectFromHost();
        }
        return;
    }
    if (m_upgradeTaker && socket->property(bufferProperty).toByteArray().isEmpty() && handOver(socket)) {
        return;
    }
    // Taken out of the property while it grows, so that appending a large body's pieces copies
    // only the piece (an upload of many megabytes arrives in thousands of them).
    QByteArray buffer = socket->property(bufferProperty).toByteArray();
    socket->setProperty(bufferProperty, QByteArray());
    buffer.append(socket->readAll());
    // One request at a time per connection: pipelined ones wait in the buffer.
    while (!socket->property(busyProperty).toBool()) {
        HttpRequestReader::Read read = HttpRequestReader::read(buffer, baseUrl());
        if (read.state == HttpRequestReader::State::Incomplete) {
            break;
        }
        if (read.state == HttpRequestReader::State::Refused) {
            socket->setProperty(closingProperty, true);
            socket->write(serialize(HttpReply { read.refusal, {}, {} }, false, false));
            socket->disconnectFromHost();
            buffer.clear();
            break;
        }
        if (const int refused = refusal(read.request, port(), m_trustedOrigins, m_servedNames,
                m_tls ? QStringLiteral("https") : QStringLiteral("http"));
            refused != 0) {
            const QByteArray why = refused == 403 ? "Requests from other sites are not served"
                                                  : "This server does not serve that host";
            socket->setProperty(closingProperty, true);
            socket->write(
                serialize(HttpReply { refused, { { "Content-Type", "text/plain; charset=utf-8" } }, why },
                    false, false));
            socket->disconnectFromHost();
            buffer.clear();
            break;
        }
        HttpRequest request = std::move(read.request);
        const bool keepAlive = read.keepAlive;
        buffer.remove(0, read.consumed);
        ++m_requestCount;
        socket->setProperty(busyProperty, true);
        socket->setProperty(bufferProperty, buffer);
        if (!keepAlive) {
            // The answer closes the connection: what comes behind this request is not read.
            socket->setProperty(closingProperty, true);
            socket->setProperty(bufferProperty, QByteArray());
            answer(socket, std::move(request), keepAlive);
            return;
        }
        answer(socket, std::move(request), keepAlive);
        buffer = socket->property(bufferProperty).toByteArray();
    }
    socket->setProperty(bufferProperty, buffer);
}

QCoro::Task<void> LoopbackHttpServer::answer(QTcpSocket* socket, HttpRequest request, bool keepAlive)
{
    QPointer<QTcpSocket> guard(socket);
    QPointer<LoopbackHttpServer> self(this);
    const bool headOnly = request.method == "HEAD";
    HttpReply reply;
    try {
        reply = co_await m_handler(std::move(request));
    } catch (const std::exception& e) {
        reply = HttpReply { 500, { { "Content-Type", "text/plain; charset=utf-8" } }, QByteArray(e.what()) };
    }
    if (!guard || !self || guard->property(refusedProperty).toBool()) {
        co_return;
    }
    guard->write(serialize(reply, keepAlive, headOnly));
    guard->setProperty(busyProperty, false);
    if (!keepAlive) {
        guard->disconnectFromHost();
        co_return;
    }
    // A request that waited behind this one is read on the next turn of the loop.
    QMetaObject::invokeMethod(
        guard,
        [self, guard] {
            if (self && guard) {
                self->readFrom(guard);
            }
        },
        Qt::QueuedConnection);
}

} // namespace zentavo

#include "moc_loopback_http_server.cpp"
