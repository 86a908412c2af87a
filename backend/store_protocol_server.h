#pragma once

#include <QObject>
#include <QWebSocketServer>

#include <memory>

class QTcpSocket;

namespace zentavo {

class AppliedWriteIds;
class DocumentStore;
class StoreSession;
class TokenService;

// The store server: the WebSocket connections of the store protocol (docs/design.md, "The
// store protocol"), handed over by the HTTP server on the protocol's path, one StoreSession
// each, all on the backend's store. The HTTP server (and its TLS) has already taken the
// connection, so the WebSocket server itself runs without TLS.
class StoreProtocolServer : public QObject {
    Q_OBJECT
public:
    StoreProtocolServer(std::shared_ptr<DocumentStore> store, const TokenService& tokens,
        std::unique_ptr<AppliedWriteIds> writeIds, QObject* parent = nullptr);
    ~StoreProtocolServer() override;

    // Takes over a connection whose upgrade request to the protocol is still unread in it.
    void handleConnection(QTcpSocket* socket);
    int sessionCount() const;
    // The send queue's limit of the sessions that start from now (tests make it small).
    void setSendQueueLimit(qint64 bytes) { sendQueueLimit_ = bytes; }

Q_SIGNALS:
    void sessionStarted(StoreSession* session);

private:
    void accept();

    std::shared_ptr<DocumentStore> store_;
    const TokenService& tokens_;
    std::unique_ptr<AppliedWriteIds> writeIds_;
    QWebSocketServer server_;
    qint64 sendQueueLimit_;
};

} // namespace zentavo
