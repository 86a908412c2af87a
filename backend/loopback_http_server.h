#pragma once

#include "cloud/http_reply.h"
#include "cloud/http_request.h"

#include <QCoro/QCoroTask>
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>

#include <functional>

class QTcpSocket;

namespace zentavo {

// A small HTTP/1.1 server on the loopback interface. Each request (with a
// Content-Length body) goes to the handler; connections are kept alive.
class LoopbackHttpServer : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<QCoro::Task<HttpReply>(HttpRequest)>;

    explicit LoopbackHttpServer(Handler handler, QObject* parent = nullptr);
    ~LoopbackHttpServer() override;

    // Port 0 picks a free one. False when the port cannot be taken.
    bool listen(quint16 port = 0);
    void close();
    quint16 port() const;
    // "http://127.0.0.1:<port>"
    QUrl baseUrl() const;
    // Requests received so far (also those still being answered).
    int requestCount() const { return m_requestCount; }

private:
    void accept();
    void readFrom(QTcpSocket* socket);
    QCoro::Task<void> answer(QTcpSocket* socket, HttpRequest request, bool keepAlive);

    Handler m_handler;
    QTcpServer m_server;
    int m_requestCount = 0;
};

} // namespace zentavo
