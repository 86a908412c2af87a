#pragma once

#include "cloud/document_store.h"
#include "cloud/listener_registry.h"
#include "cloud/pending_value.h"
#include "cloud/store_message.h"
#include "foundation/timer_handle.h"

#include <QHash>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>
#include <QWebSocket>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace zentavo {

class SqliteDocumentStore;

// The document store of a family server, reached through one WebSocket (the store protocol,
// see docs/design.md), with a local cache: a store file in the cache folder holding what the
// server sent and the writes not yet acknowledged.
//
// Connected, the handles' reads ask the server and their results are written to the cache;
// offline or while connecting, the cache answers and query snapshots say fromCache. The
// synchronous getDocument and runQuery always answer from the cache. A write is applied to
// the cache at once and kept in the cache's queue of pending writes (it survives a restart),
// sent in order when connected and removed when the server acknowledges it. Its task completes
// with the server's answer when the write was sent on an open connection, else once it is
// queued (the embedded store's writes go on with the network off, and so do these); a write
// the server refuses has its cache change undone (the server's document read again). A read
// made while connecting waits for the connection (at most connectWaitMs). Transactions need the server:
// offline they fail with unavailable. Listeners are attached on the server and re-attached after a reconnect;
// offline the cache drives them; a state equal to the one last delivered is not delivered
// again. Everything runs on the event loop.
class RemoteDocumentStore : public DocumentStore {
    Q_OBJECT
public:
    // The ID token to send for a principal (renewed tokens: call renewToken()).
    using TokenSource = std::function<QString(const Principal&)>;

    static constexpr qint64 firstRetryMs = 500;
    static constexpr qint64 lastRetryMs = 30'000;
    static constexpr qint64 pingAfterMs = 30'000;
    // While an answer is awaited (the welcome, a request's, the keep-alive's), a connection on
    // which the server says nothing for this long is given up as lost: a link gone silent (a
    // cable pulled, a partition that drops every packet) closes no socket of its own.
    static constexpr qint64 answerWaitMs = 10'000;
    // How long a read made while connecting waits for the connection before the cache answers.
    static constexpr qint64 connectWaitMs = 10'000;
    static constexpr char cacheFileName[] = "store-cache.sqlite";
    // The collection of the cache file that holds the writes not yet acknowledged.
    static constexpr char pendingWritesCollection[] = "zentavo_pending_writes";

    // Opens the cache in the folder and starts connecting to the server at url ("wss://…" with
    // ssl, "ws://…" on a trusted link). The handles' principal comes through principalChanged;
    // principal is the one the first connection signs in with.
    static Outcome<std::shared_ptr<RemoteDocumentStore>> open(const QUrl& url, const QSslConfiguration& ssl,
        const QString& cacheFolder, TokenSource tokens, const Principal& principal = {});
    ~RemoteDocumentStore() override;

    Outcome<DocumentSnapshot> getDocument(const Principal& principal, const QString& collectionPath,
        const QString& id, qint64* version = nullptr) override;
    Outcome<QuerySnapshot> runQuery(const Principal& principal, const QuerySpec& query) override;
    QCoro::Task<Outcome<DocumentSnapshot>> fetchDocument(
        Principal principal, QString collectionPath, QString id, qint64* version) override;
    QCoro::Task<Outcome<QuerySnapshot>> fetchQuery(Principal principal, QuerySpec query) override;
    // Without expected versions or query reads: queued as any write, success once it is in
    // the cache's queue. With them: unavailable, as the check needs the server's answer.
    Outcome<void> commit(const Principal& principal, const QList<WriteOperation>& writes,
        const QList<ReadVersion>& expected = {}, const QList<QueryRead>& queries = {}) override;
    QCoro::Task<Outcome<void>> queueCommit(const Principal& principal, const QList<WriteOperation>& writes,
        const QList<ReadVersion>& expected, const QList<QueryRead>& queries) override;

    quint64 listenDocument(quint64 handleId, const Principal& principal, const QString& collectionPath,
        const QString& id, ListenerCallbacks callbacks) override;
    quint64 listenQuery(quint64 handleId, const Principal& principal, const QuerySpec& query,
        ListenerCallbacks callbacks) override;
    void removeListener(quint64 listenerId) override;
    void principalChanged(quint64 handleId, const Principal& principal) override;
    void raiseListenerError(const QString& pathPrefix, const Error& error) override;

    // Off: the connection is closed and stays closed, the cache answers. On: connects again.
    void setNetworkEnabled(bool enabled) override;
    bool networkEnabled() const override { return networkEnabled_; }

    // True once the server has welcomed this connection.
    bool isConnected() const { return link_ == Link::Online; }
    // Writes in the cache's queue, not yet acknowledged.
    qsizetype pendingWriteCount() const { return writes_.size(); }
    // Sends the token source's current token on the open connection.
    void renewToken();
    // The TLS configuration of the next connections (a server's trust decided after the open):
    // while offline, connects again at once with it.
    void setSslConfiguration(const QSslConfiguration& ssl);
    // A ping answered: true once the server has answered everything sent before it (and sent
    // what it had to send before that), false when offline or the connection closed.
    QCoro::Task<bool> roundTrip();
    SqliteDocumentStore& cache() const { return *cache_; }

Q_SIGNALS:
    void connectedChanged(bool connected);

private:
    enum class Link { Offline, Connecting, Online };

    // A request waiting for its "result" or "error".
    struct Request {
        std::function<void(const StoreMessage& message)> onResult;
        std::function<void(const Error& error)> onError;
        // The connection closed before the answer.
        std::function<void()> onLost;
    };
    // A write of the queue, in order.
    struct QueuedWrite {
        QString key; // the document id of its row in the queue
        QString wid;
        QList<WriteOperation> writes;
        std::shared_ptr<PendingValue<Outcome<void>>> waiter; // none after a restart
        qint64 rid = 0; // the request it was last sent in, 0 while unsent
        bool applied = false; // applied to the cache when it was made
    };
    // Where a listener is attached.
    struct Attachment {
        qint64 cacheListener = 0;
        bool onServer = false;
        std::optional<qint64> resume;
    };

    RemoteDocumentStore(QUrl url, QSslConfiguration ssl, TokenSource tokens, const Principal& principal);
    Outcome<void> loadQueue();

    void connectToServer();
    // Resolves once the connection being made is up or has failed (at once when none is).
    QCoro::Task<void> settledLink();
    void settleLinkWaiters();
    void scheduleReconnect();
    void onConnected();
    void sendHello(const QString& token);
    void onDisconnected();
    void onMessage(const QByteArray& bytes);
    void handleMessage(const QByteArray& bytes);
    void onWelcome();
    void schedulePing();
    // Starts the wait for the server's next word, unless one runs.
    void awaitAnswer();
    void closeConnection();
    void send(const StoreMessage& message);
    qint64 request(StoreMessage message, Request handlers);

    void sendWrite(QueuedWrite& write);
    void finishWrite(const QString& key, const std::optional<Error>& error);
    void reloadFromServer(const QString& collectionPath, const QString& id);

    void attach(StoreListener& listener);
    void attachToCache(StoreListener& listener);
    void detachFromCache(quint64 listenerId);
    void unlisten(quint64 listenerId);
    void onSnapshot(const StoreMessage& message);
    void onListenError(const StoreMessage& message);
    void endListener(quint64 listenerId, const Error& error);

    // Documents the server sent, written to the cache unless a pending write holds them or
    // they are as the cache holds them; known: documents the cache is known to hold.
    void remember(const QList<DocumentSnapshot>& documents, const QList<DocumentSnapshot>& known = {});

    QUrl url_;
    QSslConfiguration ssl_;
    TokenSource tokens_;
    Principal principal_;
    std::shared_ptr<SqliteDocumentStore> cache_;
    QWebSocket socket_;
    Link link_ = Link::Offline;
    bool networkEnabled_ = true;
    qint64 retryMs_ = firstRetryMs;
    TimerHandle retryTimer_;
    TimerHandle pingTimer_;
    TimerHandle answerTimer_; // runs while an answer is awaited and the server said nothing
    bool pingAwaited_ = false; // the keep-alive sent, the server silent since
    qint64 lastTrafficMs_ = 0;
    // The ID token the server last heard on this connection (in the hello or a renewal).
    QString sentToken_;
    // Connected, the hello waiting for the signed-in user's first token.
    bool helloHeld_ = false;
    qint64 lastRid_ = 0;
    qint64 lastWriteKey_ = 0;
    QHash<qint64, Request> requests_;
    QList<std::shared_ptr<PendingValue<bool>>> linkWaiters_;
    std::map<QString, QueuedWrite> writes_; // by key: the order they were made
    QHash<QString, int> pendingPaths_;
    ListenerRegistry listeners_;
    QHash<quint64, Attachment> attachments_;
    quint64 cacheHandle_ = 0;
};

} // namespace zentavo
