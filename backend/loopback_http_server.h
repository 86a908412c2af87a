#pragma once

#include "cloud/http_reply.h"
#include "cloud/http_request.h"

#include <QCoro/QCoroTask>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QTcpServer>

#include <functional>

class QTcpSocket;

namespace zentavo {

// A small HTTP/1.1 server on the loopback interface. Each request (with a
// Content-Length body) goes to the handler; connections are kept alive.
//
// Only requests meant for this server are answered. Their Host must name it (127.0.0.1 or
// localhost, on its port): a web page whose own name was made to resolve to 127.0.0.1 sends
// that name, and is refused with 421. A request that carries an Origin (what a browser adds to
// a page's requests to other sites and to every form it posts) must come from this server's
// own origin or a trusted one (the web application's, when it lives elsewhere), or it is
// refused with 403: a page open in a browser on this machine cannot drive the backend.
// Requests without an Origin (programs, an address typed or opened in a browser) pass.
//
// A connection sends one request at a time: what it sends while its request is being answered
// waits in the socket, up to maxQueuedBytes (one more request of the largest size); past that
// it is answered 413 and closed, and the answer being made is dropped.
class LoopbackHttpServer : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 maxQueuedBytes = 64LL * 1024 * 1024 + 64 * 1024;

    using Handler = std::function<QCoro::Task<HttpReply>(HttpRequest)>;

    explicit LoopbackHttpServer(Handler handler, QObject* parent = nullptr);
    ~LoopbackHttpServer() override;

    // Port 0 picks a free one. False when the port cannot be taken.
    bool listen(quint16 port = 0);
    void close();
    quint16 port() const;
    // "http://127.0.0.1:<port>"
    QUrl baseUrl() const;
    // Origins besides this server's own whose requests are answered (only scheme, host and
    // port of each count).
    void setTrustedOrigins(QList<QUrl> origins);
    // 0 when the request may be answered by a server on `port` trusting `origins`; else the
    // status it is refused with (400 without a Host, 421 for another Host, 403 for a foreign
    // Origin).
    static int refusal(const HttpRequest& request, quint16 port, const QList<QUrl>& origins);
    // A connection whose next request asks to become a WebSocket on `path` (an Upgrade:
    // websocket header), and passes the Host and Origin rules above, goes to the taker with
    // that request still unread in it; the server lets go of the socket.
    using UpgradeTaker = std::function<void(QTcpSocket*)>;
    void setUpgradeTaker(const QString& path, UpgradeTaker taker);
    // Requests received so far (also those still being answered).
    int requestCount() const { return m_requestCount; }
    // The bytes a connection may send behind a request being answered (maxQueuedBytes);
    // smaller in tests.
    void setMaxQueuedBytes(qint64 bytes) { m_maxQueuedBytes = bytes; }

private:
    void accept();
    void readFrom(QTcpSocket* socket);
    // Hands the socket over when its next request asks to upgrade on the taker's path.
    bool handOver(QTcpSocket* socket);
    QCoro::Task<void> answer(QTcpSocket* socket, HttpRequest request, bool keepAlive);

    Handler m_handler;
    QTcpServer m_server;
    QList<QUrl> m_trustedOrigins;
    QString m_upgradePath;
    UpgradeTaker m_upgradeTaker;
    int m_requestCount = 0;
    qint64 m_maxQueuedBytes = maxQueuedBytes;
};

} // namespace zentavo
