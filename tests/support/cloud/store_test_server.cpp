#include "store_test_server.h"

#include "cloud/remote_store_messages.h"
#include "cloud/value_codec.h"
#include "foundation/exception.h"

#include <QHostAddress>
#include <QWebSocket>

namespace zentavo {

struct StoreTestServer::Session {
    QWebSocket* socket = nullptr;
    Principal principal;
    quint64 handleId = 0;
    bool welcomed = false;
    QHash<qint64, quint64> listeners; // the client's listener id to the store's
};

namespace {

DocumentMap typed(const char* type, const DocumentMap& message)
{
    DocumentMap answer { { QStringLiteral("t"), QString::fromLatin1(type) } };
    if (const DocumentValue* rid = message.find(QStringLiteral("rid"))) {
        answer.insert(QStringLiteral("rid"), *rid);
    }
    return answer;
}

DocumentMap errorAnswer(const DocumentMap& message, const Error& error)
{
    DocumentMap answer = typed("error", message);
    for (const auto& [key, value] : RemoteStoreMessages::errorToMap(error)) {
        answer.insert(key, value);
    }
    return answer;
}

void sendTo(QWebSocket* socket, const DocumentMap& message)
{
    socket->sendBinaryMessage(RemoteStoreMessages::encode(message));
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
    port_ = server_.serverPort();
    return true;
}

void StoreTestServer::stop()
{
    server_.close();
    std::map<QWebSocket*, std::unique_ptr<Session>> sessions = std::move(sessions_);
    sessions_.clear();
    for (auto& [socket, session] : sessions) {
        for (const quint64 listener : std::as_const(session->listeners)) {
            store_->removeListener(listener);
        }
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
        const QList<std::pair<QWebSocket*, QByteArray>> held = std::exchange(held_, {});
        for (const auto& [socket, bytes] : held) {
            const auto it = sessions_.find(socket);
            if (it != sessions_.end()) {
                onMessage(*it->second, bytes);
            }
        }
    }
}

QString StoreTestServer::tokenFor(const Principal& principal)
{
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
    return Principal::signedOut();
}

void StoreTestServer::onConnection()
{
    while (QWebSocket* socket = server_.nextPendingConnection()) {
        auto session = std::make_unique<Session>();
        session->socket = socket;
        session->handleId = store_->newHandleId();
        Session* raw = session.get();
        sessions_.emplace(socket, std::move(session));
        connect(socket, &QWebSocket::binaryMessageReceived, this, [this, raw](const QByteArray& bytes) {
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
    DocumentMap message;
    try {
        message = RemoteStoreMessages::decode(bytes);
        handle(session, message);
    } catch (const Exception& error) {
        sendTo(
            session.socket, errorAnswer(message, Error(QStringLiteral("invalid-argument"), error.message())));
    }
}

void StoreTestServer::handle(Session& session, const DocumentMap& message)
{
    const QString type = RemoteStoreMessages::text(message, QStringLiteral("t"));
    if (!session.welcomed) {
        if (type != QLatin1String("hello")
            || RemoteStoreMessages::integer(message, QStringLiteral("version"))
                != RemoteStoreMessages::protocolVersion) {
            sendTo(session.socket,
                errorAnswer(
                    message, Error(QStringLiteral("failed-precondition"), QStringLiteral("hello first"))));
            session.socket->close();
            return;
        }
        session.principal = principalOf(RemoteStoreMessages::text(message, QStringLiteral("token")));
        session.welcomed = true;
        sendTo(session.socket, typed("welcome", message));
        return;
    }
    if (type == QLatin1String("token")) {
        session.principal = principalOf(RemoteStoreMessages::text(message, QStringLiteral("token")));
        store_->principalChanged(session.handleId, session.principal);
    } else if (type == QLatin1String("ping")) {
        sendTo(session.socket, typed("pong", message));
    } else if (type == QLatin1String("get")) {
        qint64 version = 0;
        const Outcome<DocumentSnapshot> document = store_->getDocument(session.principal,
            RemoteStoreMessages::text(message, QStringLiteral("collection")),
            RemoteStoreMessages::text(message, QStringLiteral("id")), &version);
        if (!document.ok()) {
            sendTo(session.socket, errorAnswer(message, document.error()));
            return;
        }
        DocumentMap answer = typed("result", message);
        answer.insert(QStringLiteral("document"), RemoteStoreMessages::documentToMap(document.value()));
        answer.insert(QStringLiteral("version"), version);
        sendTo(session.socket, answer);
    } else if (type == QLatin1String("query")) {
        const Outcome<QuerySnapshot> result = store_->runQuery(session.principal,
            RemoteStoreMessages::queryFromMap(RemoteStoreMessages::map(message, QStringLiteral("query"))));
        if (!result.ok()) {
            sendTo(session.socket, errorAnswer(message, result.error()));
            return;
        }
        DocumentMap answer = typed("result", message);
        answer.insert(
            QStringLiteral("documents"), RemoteStoreMessages::documentsToList(result.value().documents()));
        sendTo(session.socket, answer);
    } else if (type == QLatin1String("commit")) {
        [[maybe_unused]] auto running = commit(session.socket, &session, message);
    } else if (type == QLatin1String("listenDoc")) {
        listen(session, message, false);
    } else if (type == QLatin1String("listenQuery")) {
        listen(session, message, true);
    } else if (type == QLatin1String("unlisten")) {
        const qint64 lid = RemoteStoreMessages::integer(message, QStringLiteral("lid"));
        if (session.listeners.contains(lid)) {
            store_->removeListener(session.listeners.take(lid));
        }
    } else {
        sendTo(session.socket,
            errorAnswer(
                message, Error(QStringLiteral("invalid-argument"), QStringLiteral("unknown message"))));
    }
}

QCoro::Task<void> StoreTestServer::commit(QWebSocket* socket, Session* session, DocumentMap message)
{
    const QString wid = RemoteStoreMessages::text(message, QStringLiteral("wid"));
    if (appliedWriteIds_.contains(wid)) {
        sendTo(socket, typed("result", message)); // applied before; the reply was lost
        co_return;
    }
    QCoro::Task<Outcome<void>> committing = store_->queueCommit(session->principal,
        RemoteStoreMessages::writesFromList(RemoteStoreMessages::list(message, QStringLiteral("writes"))),
        RemoteStoreMessages::versionsFromList(RemoteStoreMessages::list(message, QStringLiteral("expected"))),
        RemoteStoreMessages::queryReadsFromList(
            RemoteStoreMessages::list(message, QStringLiteral("queries"))));
    const Outcome<void> outcome = co_await std::move(committing);
    if (outcome.ok()) {
        appliedWriteIds_.insert(wid);
        ++appliedCommits_;
    }
    if (sessions_.find(socket) == sessions_.end()) {
        co_return; // the connection closed meanwhile
    }
    sendTo(socket, outcome.ok() ? typed("result", message) : errorAnswer(message, outcome.error()));
}

void StoreTestServer::listen(Session& session, const DocumentMap& message, bool query)
{
    const qint64 lid = RemoteStoreMessages::integer(message, QStringLiteral("lid"));
    QWebSocket* socket = session.socket;
    ListenerCallbacks callbacks;
    callbacks.onDocument = [socket, lid](const DocumentSnapshot& document) {
        sendTo(socket,
            DocumentMap { { QStringLiteral("t"), QStringLiteral("snapshot") }, { QStringLiteral("lid"), lid },
                { QStringLiteral("document"), RemoteStoreMessages::documentToMap(document) } });
    };
    callbacks.onQuery = [socket, lid](const QuerySnapshot& snapshot) {
        sendTo(socket,
            DocumentMap { { QStringLiteral("t"), QStringLiteral("snapshot") }, { QStringLiteral("lid"), lid },
                { QStringLiteral("documents"),
                    RemoteStoreMessages::documentsToList(snapshot.documents()) } });
    };
    Session* raw = &session;
    callbacks.onError = [socket, lid, raw](const Error& error) {
        raw->listeners.remove(lid);
        DocumentMap answer { { QStringLiteral("t"), QStringLiteral("listenError") },
            { QStringLiteral("lid"), lid } };
        for (const auto& [key, value] : RemoteStoreMessages::errorToMap(error)) {
            answer.insert(key, value);
        }
        sendTo(socket, answer);
    };
    const quint64 id = query
        ? store_->listenQuery(session.handleId, session.principal,
            RemoteStoreMessages::queryFromMap(RemoteStoreMessages::map(message, QStringLiteral("query"))),
            std::move(callbacks))
        : store_->listenDocument(session.handleId, session.principal,
            RemoteStoreMessages::text(message, QStringLiteral("collection")),
            RemoteStoreMessages::text(message, QStringLiteral("id")), std::move(callbacks));
    session.listeners.insert(lid, id);
}

} // namespace zentavo
