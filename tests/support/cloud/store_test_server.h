#pragma once

#include "cloud/sqlite_document_store.h"
#include "cloud/store_message.h"

#include <QHash>
#include <QObject>
#include <QUrl>
#include <QWebSocketServer>

#include <memory>

class QWebSocket;

namespace zentavo {

// A family server's store side for tests: a plain WebSocket server on the loopback interface
// answering the store protocol from a SQLite store, each connection with the principal its
// token names (tokenFor makes one). stop() drops every connection and stops listening, as a
// killed server would; listen() again takes the same port.
class StoreTestServer : public QObject {
    Q_OBJECT
public:
    // port 0 takes a free one; listen() keeps it for the next listen().
    explicit StoreTestServer(std::shared_ptr<SqliteDocumentStore> store, quint16 port = 0);
    ~StoreTestServer() override;

    bool listen();
    void stop();
    QUrl url() const;
    quint16 port() const { return port_; }
    int connectionCount() const { return static_cast<int>(sessions_.size()); }
    // Pings read (a client's keep-alive and round trips).
    int pings() const { return pings_; }
    // Commits applied, counting each write id once.
    int appliedCommits() const { return appliedCommits_; }
    // While held, messages are read but not answered (a server that stalls).
    void setHolding(bool holding);
    // The next commit is applied and then, before its answer, every connection is dropped (an
    // answer lost on the way).
    void dropAfterNextCommit() { dropAfterCommit_ = true; }

    static QString tokenFor(const Principal& principal);
    static Principal principalOf(const QString& token);

    SqliteDocumentStore& store() const { return *store_; }

private:
    struct Session;

    void onConnection();
    void onMessage(Session& session, const QByteArray& bytes);
    void handle(Session& session, const StoreMessage& message);
    QCoro::Task<void> commit(QWebSocket* socket, Session* session, StoreMessage message);
    void listen(Session& session, const StoreMessage& message);

    std::shared_ptr<SqliteDocumentStore> store_;
    QWebSocketServer server_;
    quint16 port_ = 0;
    std::map<QWebSocket*, std::unique_ptr<Session>> sessions_;
    QSet<QString> appliedWriteIds_;
    int appliedCommits_ = 0;
    int pings_ = 0;
    bool holding_ = false;
    bool dropAfterCommit_ = false;
    QList<std::pair<QWebSocket*, QByteArray>> held_;
};

} // namespace zentavo
