/*
 * Serves the store protocol over WebSocket from a SQLite store, with switches that let a test hold
 * back messages or lose an answer. A connection gets a Session in sessions_; its bytes pass
 * through onMessage(), which decodes them, to handle(), which demands a hello first and then calls
 * the store. Commits finish later in a coroutine, and listeners push snapshots until they are
 * removed. A socket's presence in sessions_ is the test for whether it may still be used, so
 * listeners are removed from the store before their session goes.
 */
#include "store_test_server.h"

#include "cloud/store_error.h"
#include "cloud/store_message_codec.h"
#include "cloud/value_codec.h"
#include "foundation/exception.h"

#include <QHostAddress>
#include <QWebSocket>

namespace zentavo {

struct StoreTestServer::Session {
    // Also the key in sessions_. The session does not own it: it is freed with deleteLater(),
    // which lets its signal handlers finish first.
    QWebSocket* socket = nullptr;
    Principal principal;
    // Names this connection to the store: listeners are registered under it, and a new token is
    // reported under it.
    quint64 handleId = 0;
    bool welcomed = false;
    // Client ids are unique only within a connection, hence one map for each session.
    QHash<qint64, quint64> listeners; // the client's listener id to the store's
};

namespace {

StoreMessage answerTo(const StoreMessage& request, StoreMessage::Type type)
{
    StoreMessage answer;
    answer.type = type;
    // The client's id is sent back so that it can match the answer to its request.
    answer.requestId = request.requestId;
    return answer;
}

StoreMessage errorAnswer(const StoreMessage& request, const Error& error)
{
    StoreMessage answer = answerTo(request, StoreMessage::Type::Error);
    answer.error = error;
    return answer;
}

void sendTo(QWebSocket* socket, const StoreMessage& message)
{
    socket->sendBinaryMessage(StoreMessageCodec::encode(message));
}

} // namespace

StoreTestServer::StoreTestServer(std::shared_ptr<SqliteDocumentStore> store, quint16 port)
    : store_(std::move(store))
    , server_(QStringLiteral("store test server"), QWebSocketServer::NonSecureMode)
    , port_(port)
{
    connect(&server_, &QWebSocketServer::newConnection, this, &StoreTestServer::onConnection);
}

StoreTestServer::~StoreTestServer()
{
    stop();
}

bool StoreTestServer::listen()
{
    if (!server_.listen(QHostAddress::LocalHost, port_)) {
        return false;
    }
    // With port 0 the system chose one. Keeping it makes url() valid and lets a listen() after
    // stop() ask for the same port.
    port_ = server_.serverPort();
    return true;
}

void StoreTestServer::stop()
{
    server_.close();
    // The sessions are moved out, so sessions_ is already empty while sockets are being aborted.
    // They stay alive in the local map until the loop ends.
    std::map<QWebSocket*, std::unique_ptr<Session>> sessions = std::move(sessions_);
    sessions_.clear();
    for (auto& [socket, session] : sessions) {
        // The callbacks hold the bare socket pointer, so they must go before the socket does.
        for (const quint64 listener : std::as_const(session->listeners)) {
            store_->removeListener(listener);
        }
        // abort() can emit disconnected; without this the handler from onConnection() would run in
        // the middle of the teardown.
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
    held_.clear();
}

QUrl StoreTestServer::url() const
{
    return QUrl(QStringLiteral("ws://127.0.0.1:%1/store/v1").arg(port_));
}

void StoreTestServer::setHolding(bool holding)
{
    holding_ = holding;
    if (!holding_) {
        // The queue is emptied first, then replayed in order of arrival.
        const QList<std::pair<QWebSocket*, QByteArray>> held = std::exchange(held_, {});
        for (const auto& [socket, bytes] : held) {
            // Looked up for each message, as a socket may have closed while its bytes were held or
            // through a message replayed just before. The held pointer is only compared here, not
            // followed.
            const auto it = sessions_.find(socket);
            if (it != sessions_.end()) {
                onMessage(*it->second, bytes);
            }
        }
    }
}

QString StoreTestServer::tokenFor(const Principal& principal)
{
    // The token is the principal itself, encoded as a document and then as URL-form base64 without
    // padding; principalOf() reverses this with the same options.
    const char* kind = principal.isAdmin() ? "admin" : principal.isUser() ? "user" : "signedOut";
    const DocumentMap map { { QStringLiteral("kind"), QString::fromLatin1(kind) },
        { QStringLiteral("uid"), principal.uid() }, { QStringLiteral("claims"), principal.claims() } };
    return QString::fromLatin1(ValueCodec::encodeDocument(map).toBase64(
        QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

Principal StoreTestServer::principalOf(const QString& token)
{
    try {
        const DocumentMap map = ValueCodec::decodeDocument(QByteArray::fromBase64(
            token.toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
        const QString kind = map.value(QStringLiteral("kind")).toText();
        if (kind == QLatin1String("admin")) {
            return Principal::admin();
        }
        if (kind == QLatin1String("user")) {
            return Principal::user(
                map.value(QStringLiteral("uid")).toText(), map.value(QStringLiteral("claims")).toMap());
        }
    } catch (const Exception&) {
    }
    // Reached for the kind "signedOut", for an unknown kind and for a token whose decoding threw.
    return Principal::signedOut();
}

void StoreTestServer::onConnection()
{
    // One signal may stand for several waiting connections, so the queue is drained.
    while (QWebSocket* socket = server_.nextPendingConnection()) {
        auto session = std::make_unique<Session>();
        session->socket = socket;
        session->handleId = store_->newHandleId();
        // Moving the unique_ptr into the map does not move the Session, so this pointer stays
        // valid until the entry is erased.
        Session* raw = session.get();
        sessions_.emplace(socket, std::move(session));
        connect(socket, &QWebSocket::binaryMessageReceived, this, [this, raw](const QByteArray& bytes) {
            // A hello is held too: a client that connects meanwhile gets its welcome only after
            // setHolding(false).
            if (holding_) {
                held_.append({ raw->socket, bytes });
                return;
            }
            onMessage(*raw, bytes);
        });
        connect(socket, &QWebSocket::disconnected, this, [this, socket]() {
            const auto it = sessions_.find(socket);
            if (it == sessions_.end()) {
                return;
            }
            for (const quint64 listener : std::as_const(it->second->listeners)) {
                store_->removeListener(listener);
            }
            sessions_.erase(it);
            socket->deleteLater();
        });
    }
}

void StoreTestServer::onMessage(Session& session, const QByteArray& bytes)
{
    // Filled separately from the message, so that bytes that cannot be decoded are still answered
    // under their request id when one was found. The connection stays open.
    std::optional<qint64> requestId;
    Outcome<StoreMessage> message = StoreMessageCodec::decode(bytes, &requestId);
    if (!message.ok()) {
        StoreMessage refused;
        refused.requestId = requestId;
        sendTo(session.socket, errorAnswer(refused, message.error()));
        return;
    }
    handle(session, message.value());
}

void StoreTestServer::handle(Session& session, const StoreMessage& message)
{
    using Type = StoreMessage::Type;
    if (!session.welcomed) {
        if (message.type != Type::Hello || message.protocolVersion != StoreProtocol::version) {
            sendTo(session.socket,
                errorAnswer(message,
                    StoreError::make(QString::fromLatin1(StoreErrorCode::failedPrecondition),
                        QStringLiteral("The first message is a hello of version 1"))));
            // close() ends the connection in an orderly way after the error; abort() could discard
            // it unsent.
            session.socket->close();
            return;
        }
        session.principal = principalOf(message.token);
        session.welcomed = true;
        StoreMessage welcome = answerTo(message, Type::Welcome);
        welcome.protocolVersion = StoreProtocol::version;
        sendTo(session.socket, welcome);
        return;
    }
    switch (message.type) {
    case Type::Token:
        // Later requests of the session use the new principal. The store is told before the answer
        // leaves, so the client's Result means the change has been passed on.
        session.principal = principalOf(message.token);
        store_->principalChanged(session.handleId, session.principal);
        sendTo(session.socket, answerTo(message, Type::Result));
        return;
    case Type::Ping:
        ++pings_;
        sendTo(session.socket, answerTo(message, Type::Pong));
        return;
    case Type::Get: {
        qint64 version = 0;
        const Outcome<DocumentSnapshot> document
            = store_->getDocument(session.principal, message.collectionPath, message.id, &version);
        if (!document.ok()) {
            sendTo(session.socket, errorAnswer(message, document.error()));
            return;
        }
        StoreMessage answer = answerTo(message, Type::Result);
        answer.document = document.value();
        answer.documentVersion = version;
        sendTo(session.socket, answer);
        return;
    }
    case Type::Query: {
        const Outcome<QuerySnapshot> result = store_->runQuery(session.principal, message.query);
        if (!result.ok()) {
            sendTo(session.socket, errorAnswer(message, result.error()));
            return;
        }
        StoreMessage answer = answerTo(message, Type::Result);
        answer.querySnapshot = result.value();
        sendTo(session.socket, answer);
        return;
    }
    case Type::Commit: {
        // Dropping the task does not cancel the coroutine; it runs on after this function has
        // returned.
        [[maybe_unused]] auto running = commit(session.socket, &session, message);
        return;
    }
    case Type::ListenDocument:
    case Type::ListenQuery:
        listen(session, message);
        return;
    case Type::Unlisten:
        // An id that is not there, such as that of a listener ended by an error, is answered with
        // a Result as well.
        if (session.listeners.contains(*message.listenerId)) {
            store_->removeListener(session.listeners.take(*message.listenerId));
        }
        sendTo(session.socket, answerTo(message, Type::Result));
        return;
    // A second hello ends up here too, since it is accepted only as the first message.
    default:
        sendTo(session.socket,
            errorAnswer(message,
                StoreError::make(QString::fromLatin1(StoreErrorCode::invalidArgument),
                    QStringLiteral("Not a message a client sends"))));
        return;
    }
}

// The message is taken by value because the caller's is gone once the coroutine suspends.
QCoro::Task<void> StoreTestServer::commit(QWebSocket* socket, Session* session, StoreMessage message)
{
    // The ids are shared by all sessions, as a retry comes over a new connection: if w1 was
    // applied and its answer lost, w1 sent again gets a Result and is not written twice. A commit
    // without an id is not checked.
    if (!message.writeId.isEmpty() && appliedWriteIds_.contains(message.writeId)) {
        sendTo(socket, answerTo(message, StoreMessage::Type::Result)); // applied before; the answer was lost
        co_return;
    }
    // The session is read only before the wait; it may have been erased when the coroutine
    // resumes.
    QCoro::Task<Outcome<void>> committing
        = store_->queueCommit(session->principal, message.writes, message.expected, message.queryReads);
    const Outcome<void> outcome = co_await std::move(committing);
    // Recorded before the connection is checked, so that a commit whose client has gone is still
    // recognised on a retry. A failed commit leaves no id and can be tried again.
    if (outcome.ok()) {
        appliedWriteIds_.insert(message.writeId);
        ++appliedCommits_;
    }
    if (sessions_.find(socket) == sessions_.end()) {
        co_return; // the connection closed meanwhile
    }
    // Works once: exchange() resets the flag. A failed commit does not reach it, so the flag stays
    // set for the next successful one.
    if (outcome.ok() && std::exchange(dropAfterCommit_, false)) {
        // Aborting a socket runs the disconnected handler, which erases its entry; looping over
        // sessions_ itself would break the iterator. The copied pointers stay valid because
        // deletion is deferred.
        QList<QWebSocket*> sockets;
        for (const auto& [each, session] : sessions_) {
            sockets.append(each);
        }
        for (QWebSocket* each : sockets) {
            each->abort();
        }
        co_return;
    }
    sendTo(socket,
        outcome.ok() ? answerTo(message, StoreMessage::Type::Result) : errorAnswer(message, outcome.error()));
}

void StoreTestServer::listen(Session& session, const StoreMessage& message)
{
    const qint64 lid = *message.listenerId;
    QWebSocket* socket = session.socket;
    ListenerCallbacks callbacks;
    // Captures the bare socket, which is sound because stop() and the disconnected handler remove
    // the listener before they release it.
    callbacks.onDocument = [socket, lid](const DocumentSnapshot& document) {
        StoreMessage snapshot;
        snapshot.type = StoreMessage::Type::Snapshot;
        snapshot.listenerId = lid;
        snapshot.document = document;
        sendTo(socket, snapshot);
    };
    callbacks.onQuery = [socket, lid](const QuerySnapshot& result) {
        StoreMessage snapshot;
        snapshot.type = StoreMessage::Type::Snapshot;
        snapshot.listenerId = lid;
        snapshot.querySnapshot = result;
        sendTo(socket, snapshot);
    };
    Session* raw = &session;
    callbacks.onError = [socket, lid, raw](const Error& error) {
        // The entry goes first, so that closing the connection later does not remove this listener
        // from the store again.
        raw->listeners.remove(lid);
        StoreMessage ended;
        ended.type = StoreMessage::Type::ListenError;
        ended.listenerId = lid;
        ended.error = error;
        sendTo(socket, ended);
    };
    // The session's handle id ties the listener to later principalChanged() calls. The returned id
    // is the store's own and must be kept, since removeListener() takes that one and not the
    // client's.
    const quint64 id = message.type == StoreMessage::Type::ListenQuery
        ? store_->listenQuery(session.handleId, session.principal, message.query, std::move(callbacks))
        : store_->listenDocument(
            session.handleId, session.principal, message.collectionPath, message.id, std::move(callbacks));
    session.listeners.insert(lid, id);
    sendTo(session.socket, answerTo(message, StoreMessage::Type::Result));
}

} // namespace zentavo
