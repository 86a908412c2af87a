#pragma once

#include "cloud/principal.h"
#include "cloud/store_message.h"
#include "foundation/timer_handle.h"

#include <QByteArray>
#include <QHash>
#include <QObject>

#include <functional>
#include <map>
#include <optional>

class QWebSocket;

namespace zentavo {

class AppliedWriteIds;
class DocumentStore;
class TokenService;

// One client connection of the store server: the protocol of docs/design.md ("The store
// protocol") on one WebSocket. The session holds the principal its ID token gives (signed
// out without one) and runs every request on the store as that principal, so the store's
// access rules decide; nothing the client says about itself is believed. Requests are
// answered in the order they come; listeners deliver as the store tells them.
class StoreSession : public QObject {
    Q_OBJECT
public:
    struct Context {
        DocumentStore& store;
        const TokenService& tokens;
        AppliedWriteIds& writeIds;
        // The bytes of answers and snapshots not yet written past which answers are refused
        // and snapshots wait (StoreProtocol::maxSendQueueBytes; smaller in tests).
        qint64 sendQueueLimit = StoreProtocol::maxSendQueueBytes;
        // The store's change numbers, with which a reconnecting client resumes a listener
        // without its whole result: the number every committed change of the listener's
        // documents (the collection, and the id of a document's listener) has reached the
        // listeners up to, and whether a change after a number touched the document (or the
        // collection, when the id is empty). Unset: 0, and always changed (the whole result).
        std::function<qint64(const QString& collectionPath, const QString& id)> changeNumber;
        std::function<bool(qint64 number, const QString& collectionPath, const QString& id)> changedSince;
    };

    // Takes the socket: it becomes this session's child.
    StoreSession(QWebSocket* socket, Context context, QObject* parent = nullptr);
    ~StoreSession() override;

    const Principal& principal() const { return principal_; }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

Q_SIGNALS:
    // The connection closed; its listeners have ended.
    void ended();

private:
    void receive(const QByteArray& frame);
    void handle(const StoreMessage& message);
    void hello(const StoreMessage& message);
    void renewToken(const StoreMessage& message);
    void get(const StoreMessage& message);
    void query(const StoreMessage& message);
    void commit(const StoreMessage& message);
    void listen(const StoreMessage& message);
    void unlisten(const StoreMessage& message);

    // The principal of an ID token; an error when it does not verify.
    Outcome<Principal> principalOf(const QString& token, qint64* expiresAtMs) const;
    void setPrincipal(const Principal& principal, qint64 expiresAtMs);
    QString writeIdOwner() const;

    void deliver(qint64 listenerId, StoreMessage snapshot);
    void listenerFailed(qint64 listenerId, const Error& error);
    void endListeners();

    void answer(const StoreMessage& message);
    void answerError(std::optional<qint64> requestId, const Error& error);
    void send(const QByteArray& frame);
    void written(qint64 bytes);
    void closeWith(int code, const QString& reason);
    void checkIdle();

    QWebSocket* socket_;
    Context context_;
    quint64 handleId_;
    bool greeted_ = false;
    bool closing_ = false;
    Principal principal_;
    TimerHandle expiry_;
    struct Listener {
        quint64 storeId = 0;
        QString collectionPath;
        QString id; // empty for a query
        // A listener attached with a resume point: its first result is sent only when it may
        // have changed since.
        std::optional<qint64> resumeFrom;
    };
    QHash<qint64, Listener> listeners_;
    // Bytes handed to the socket and not yet written, and the snapshots waiting while they are
    // over the limit: only each listener's latest.
    qint64 queuedBytes_ = 0;
    std::map<qint64, QByteArray> held_;
    qint64 lastTrafficMs_ = 0;
    TimerHandle idleCheck_;
};

} // namespace zentavo
