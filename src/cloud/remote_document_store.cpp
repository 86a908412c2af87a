#include "cloud/remote_document_store.h"

#include "cloud/field_value.h"
#include "cloud/sqlite_document_store.h"
#include "cloud/store_error.h"
#include "cloud/store_message_codec.h"
#include "foundation/clock_source.h"
#include "foundation/exception.h"

#include <QDir>
#include <QPointer>
#include <QRandomGenerator>
#include <QUuid>

namespace zentavo {

namespace {

QString key(const char* name)
{
    return QString::fromLatin1(name);
}

Error unavailable(const QString& text, const QString& detail = {})
{
    return StoreError::make(key(StoreErrorCode::unavailable), text, detail);
}

StoreMessage messageOf(StoreMessage::Type type)
{
    StoreMessage message;
    message.type = type;
    return message;
}

QString pendingCollection()
{
    return key(RemoteDocumentStore::pendingWritesCollection);
}

bool containsSentinel(const DocumentValue& value)
{
    if (value.isMap()) {
        if (FieldValue::kindOf(value) != FieldValue::Kind::None) {
            return true;
        }
        for (const auto& [name, inner] : value.toMap()) {
            if (containsSentinel(inner)) {
                return true;
            }
        }
    } else if (value.isList()) {
        for (const DocumentValue& inner : value.toList()) {
            if (containsSentinel(inner)) {
                return true;
            }
        }
    }
    return false;
}

// True when the server's document may differ from the one the write made in the cache: a
// sentinel (server time, increment, array union or remove) is resolved by the server.
bool resolvedByServer(const QList<WriteOperation>& writes)
{
    for (const WriteOperation& write : writes) {
        if (containsSentinel(write.data)) {
            return true;
        }
        for (const auto& [field, value] : write.fields) {
            if (containsSentinel(value)) {
                return true;
            }
        }
    }
    return false;
}

WriteOperation cacheWrite(const DocumentSnapshot& document)
{
    WriteOperation write;
    write.kind = document.exists() ? WriteOperation::Kind::Set : WriteOperation::Kind::Delete;
    write.collectionPath = document.collectionPath();
    write.id = document.id();
    write.data = document.data();
    return write;
}

} // namespace

RemoteDocumentStore::RemoteDocumentStore(
    QUrl url, QSslConfiguration ssl, TokenSource tokens, const Principal& principal)
    : url_(std::move(url))
    , ssl_(std::move(ssl))
    , tokens_(std::move(tokens))
    , principal_(principal)
    , listeners_(this, faults(), [this]() { return link_ != Link::Online; })
{
    connect(&socket_, &QWebSocket::connected, this, &RemoteDocumentStore::onConnected);
    connect(&socket_, &QWebSocket::disconnected, this, &RemoteDocumentStore::onDisconnected);
    connect(&socket_, &QWebSocket::binaryMessageReceived, this, &RemoteDocumentStore::onMessage);
    connect(&socket_, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
        [this](QAbstractSocket::SocketError) {
            if (socket_.state() == QAbstractSocket::UnconnectedState) {
                onDisconnected();
            }
        });
}

RemoteDocumentStore::~RemoteDocumentStore()
{
    socket_.disconnect(this);
    socket_.abort();
}

Outcome<std::shared_ptr<RemoteDocumentStore>> RemoteDocumentStore::open(const QUrl& url,
    const QSslConfiguration& ssl, const QString& cacheFolder, TokenSource tokens, const Principal& principal)
{
    if (!QDir().mkpath(cacheFolder)) {
        return StoreError::make(
            key(StoreErrorCode::unavailable), QStringLiteral("The cache folder cannot be made"), cacheFolder);
    }
    // Let go of on a later turn: the last handle may go inside one of the socket's own signals
    // (a caller resumed when the connection closed), which must not delete the socket under it.
    std::shared_ptr<RemoteDocumentStore> store(
        new RemoteDocumentStore(url, ssl, std::move(tokens), principal),
        [](RemoteDocumentStore* made) { made->deleteLater(); });
    Outcome<std::shared_ptr<SqliteDocumentStore>> cache
        = SqliteDocumentStore::open(QDir(cacheFolder).filePath(key(cacheFileName)));
    if (!cache.ok()) {
        return cache.error();
    }
    store->cache_ = cache.takeValue();
    store->cacheHandle_ = store->cache_->newHandleId();
    const Outcome<void> loaded = store->loadQueue();
    if (!loaded.ok()) {
        return loaded.error();
    }
    store->connectToServer();
    return store;
}

Outcome<void> RemoteDocumentStore::loadQueue()
{
    const Outcome<QuerySnapshot> rows = cache_->runQuery(Principal::admin(), QuerySpec(pendingCollection()));
    if (!rows.ok()) {
        return rows.error();
    }
    for (const DocumentSnapshot& row : rows.value().documents()) {
        QueuedWrite write;
        write.key = row.id();
        const DocumentValue stored = row.data().value(QStringLiteral("writes"));
        if (!stored.isBytes()) {
            continue; // a row this version cannot read is left for none to send
        }
        Outcome<StoreMessage> commit = StoreMessageCodec::decode(stored.toBytes());
        if (!commit.ok() || commit.value().type != StoreMessage::Type::Commit) {
            continue;
        }
        write.wid = commit.value().writeId;
        write.writes = commit.value().writes;
        for (const WriteOperation& operation : write.writes) {
            ++pendingPaths_[operation.documentPath()];
        }
        lastWriteKey_ = qMax(lastWriteKey_, row.id().toLongLong());
        writes_.emplace(write.key, std::move(write));
    }
    return Outcome<void>::success();
}

// The connection

void RemoteDocumentStore::connectToServer()
{
    if (!networkEnabled_ || link_ != Link::Offline) {
        return;
    }
    link_ = Link::Connecting;
    retryTimer_.cancel();
    if (url_.scheme() == QLatin1String("wss")) {
        socket_.setSslConfiguration(ssl_);
    }
    socket_.open(url_);
    // A server that takes the connection but never welcomes it, or a handshake lost on the way.
    awaitAnswer();
}

QCoro::Task<void> RemoteDocumentStore::settledLink()
{
    if (link_ != Link::Connecting) {
        co_return;
    }
    auto pending = std::make_shared<PendingValue<bool>>();
    linkWaiters_.append(pending);
    TimerHandle deadline = ClockSource::singleShot(connectWaitMs, this, [pending]() { pending->set(false); });
    co_await pending->wait();
}

void RemoteDocumentStore::settleLinkWaiters()
{
    for (const std::shared_ptr<PendingValue<bool>>& waiter : std::exchange(linkWaiters_, {})) {
        waiter->set(true);
    }
}

void RemoteDocumentStore::scheduleReconnect()
{
    if (!networkEnabled_) {
        return;
    }
    // Up to a fifth either way, so that the clients of a restarted server do not all come back
    // at once.
    const qint64 jitter = retryMs_ / 5;
    const qint64 delay = retryMs_ - jitter
        + static_cast<qint64>(QRandomGenerator::global()->bounded(static_cast<quint32>(2 * jitter + 1)));
    retryMs_ = qMin(retryMs_ * 2, lastRetryMs);
    retryTimer_ = ClockSource::singleShot(delay, this, [this]() { connectToServer(); });
}

void RemoteDocumentStore::onConnected()
{
    lastTrafficMs_ = ClockSource::instance().elapsedMs();
    const QString token = tokens_ ? tokens_(principal_) : QString();
    if (token.isEmpty() && principal_.isUser()) {
        // A signed-in user whose token is still on its way (a session restored at start): signed
        // out, the server would refuse the family's listeners. The hello waits for renewToken().
        helloHeld_ = true;
        return;
    }
    sendHello(token);
}

void RemoteDocumentStore::sendHello(const QString& token)
{
    helloHeld_ = false;
    StoreMessage hello = messageOf(StoreMessage::Type::Hello);
    hello.protocolVersion = StoreProtocol::version;
    hello.token = token;
    sentToken_ = token;
    send(hello);
    schedulePing();
}

void RemoteDocumentStore::closeConnection()
{
    socket_.abort();
    onDisconnected();
}

void RemoteDocumentStore::onDisconnected()
{
    if (link_ == Link::Offline) {
        return;
    }
    const bool wasOnline = link_ == Link::Online;
    link_ = Link::Offline;
    helloHeld_ = false;
    pingTimer_.cancel();
    answerTimer_.cancel();
    pingAwaited_ = false;
    if (socket_.state() != QAbstractSocket::UnconnectedState) {
        socket_.abort();
    }
    // Unanswered requests: reads fall back to the cache, writes wait to be sent again.
    const QHash<qint64, Request> lost = std::exchange(requests_, {});
    // The writes stay queued for the next connection; their callers need not wait for it.
    QList<std::shared_ptr<PendingValue<Outcome<void>>>> queued;
    for (auto& [wkey, write] : writes_) {
        write.rid = 0;
        if (write.waiter) {
            queued.append(std::exchange(write.waiter, nullptr));
        }
    }
    // The callers resumed here may let go of the last handle on this store.
    const QPointer<RemoteDocumentStore> alive(this);
    for (const std::shared_ptr<PendingValue<Outcome<void>>>& waiter : queued) {
        waiter->set(Outcome<void>::success());
    }
    for (const Request& request : lost) {
        if (request.onLost) {
            request.onLost();
        }
    }
    if (!alive) {
        return;
    }
    for (const std::shared_ptr<StoreListener>& listener : listeners_.all()) {
        Attachment& attachment = attachments_[listener->id];
        attachment.onServer = false;
        if (!listener->error) {
            attachToCache(*listener);
        }
    }
    if (wasOnline) {
        Q_EMIT connectedChanged(false);
    }
    settleLinkWaiters();
    scheduleReconnect();
}

void RemoteDocumentStore::onWelcome()
{
    link_ = Link::Online;
    retryMs_ = firstRetryMs;
    // A principal that changed while the hello was on its way (a sign-in that renewed its token
    // meanwhile): the server hears the new token before anything asked for under it.
    if (const QString current = tokens_ ? tokens_(principal_) : QString(); current != sentToken_) {
        StoreMessage token = messageOf(StoreMessage::Type::Token);
        token.token = current;
        sentToken_ = current;
        request(token, Request {});
    }
    // The writes first, in order: the listeners' first snapshots then hold them.
    for (auto& [wkey, write] : writes_) {
        sendWrite(write);
    }
    for (const std::shared_ptr<StoreListener>& listener : listeners_.all()) {
        if (!listener->error) {
            attach(*listener);
        }
    }
    Q_EMIT connectedChanged(true);
    settleLinkWaiters();
}

void RemoteDocumentStore::schedulePing()
{
    const qint64 idle = ClockSource::instance().elapsedMs() - lastTrafficMs_;
    pingTimer_ = ClockSource::singleShot(qMax<qint64>(1, pingAfterMs - idle), this, [this]() {
        if (link_ == Link::Offline) {
            return;
        }
        if (ClockSource::instance().elapsedMs() - lastTrafficMs_ >= pingAfterMs) {
            send(messageOf(StoreMessage::Type::Ping));
        }
        schedulePing();
    });
}

void RemoteDocumentStore::send(const StoreMessage& message)
{
    lastTrafficMs_ = ClockSource::instance().elapsedMs();
    socket_.sendBinaryMessage(StoreMessageCodec::encode(message));
    if (message.requestId || message.type == StoreMessage::Type::Ping) {
        pingAwaited_ = pingAwaited_ || message.type == StoreMessage::Type::Ping;
        awaitAnswer();
    }
}

void RemoteDocumentStore::awaitAnswer()
{
    if (answerTimer_.isActive()) {
        return;
    }
    answerTimer_ = ClockSource::singleShot(answerWaitMs, this, [this]() {
        // Silent since the wait began, with the welcome, an answer or the keep-alive's due.
        if (link_ == Link::Connecting || (link_ == Link::Online && (!requests_.isEmpty() || pingAwaited_))) {
            closeConnection();
        }
    });
}

qint64 RemoteDocumentStore::request(StoreMessage message, Request handlers)
{
    const qint64 rid = ++lastRid_;
    message.requestId = rid;
    requests_.insert(rid, std::move(handlers));
    send(message);
    return rid;
}

void RemoteDocumentStore::onMessage(const QByteArray& bytes)
{
    // The server is heard: the wait for it starts again now for the requests still unanswered,
    // else with the next one.
    answerTimer_.cancel();
    pingAwaited_ = false;
    handleMessage(bytes);
    if (link_ != Link::Offline && !requests_.isEmpty()) {
        awaitAnswer();
    }
}

void RemoteDocumentStore::handleMessage(const QByteArray& bytes)
{
    lastTrafficMs_ = ClockSource::instance().elapsedMs();
    Outcome<StoreMessage> decoded = StoreMessageCodec::decode(bytes);
    if (!decoded.ok()) {
        // A server that sends what this client cannot read: start again on a new connection.
        closeConnection();
        return;
    }
    const StoreMessage message = decoded.takeValue();
    using Type = StoreMessage::Type;
    switch (message.type) {
    case Type::Welcome:
        if (link_ == Link::Connecting) {
            onWelcome();
        }
        return;
    case Type::Result:
    case Type::Error:
    case Type::Pong: {
        if (!message.requestId) {
            if (message.type == Type::Error && link_ != Link::Online) {
                closeConnection(); // the hello refused: try again later
            }
            return;
        }
        const auto it = requests_.find(*message.requestId);
        if (it == requests_.end()) {
            return; // an answer to a request given up at a reconnect
        }
        const Request handlers = std::move(*it);
        requests_.erase(it);
        if (message.type == Type::Error) {
            if (handlers.onError) {
                handlers.onError(message.error.value_or(
                    Error(QString::fromLatin1(StoreErrorCode::unknown), QStringLiteral("Unknown error"))));
            }
        } else if (handlers.onResult) {
            handlers.onResult(message);
        }
        return;
    }
    case Type::Snapshot:
        onSnapshot(message);
        return;
    case Type::ListenError:
        onListenError(message);
        return;
    default:
        return; // nothing a server sends
    }
}

void RemoteDocumentStore::renewToken()
{
    if (link_ == Link::Connecting && helloHeld_) {
        if (const QString token = tokens_ ? tokens_(principal_) : QString(); !token.isEmpty()) {
            sendHello(token);
        }
        return;
    }
    if (link_ == Link::Online) {
        StoreMessage token = messageOf(StoreMessage::Type::Token);
        token.token = tokens_ ? tokens_(principal_) : QString();
        if (token.token == sentToken_) {
            return; // told already (a new principal and its token arrive together)
        }
        sentToken_ = token.token;
        request(token, Request {});
    }
}

void RemoteDocumentStore::setSslConfiguration(const QSslConfiguration& ssl)
{
    ssl_ = ssl;
    retryMs_ = firstRetryMs;
    // A connection being made goes on with the configuration it started with; when it fails,
    // the next one takes this one.
    if (link_ == Link::Offline) {
        connectToServer();
    }
}

QCoro::Task<bool> RemoteDocumentStore::roundTrip()
{
    if (link_ != Link::Online) {
        co_return false;
    }
    auto pending = std::make_shared<PendingValue<bool>>();
    Request handlers;
    handlers.onResult = [pending](const StoreMessage&) { pending->set(true); };
    handlers.onError = [pending](const Error&) { pending->set(true); };
    handlers.onLost = [pending]() { pending->set(false); };
    request(messageOf(StoreMessage::Type::Ping), std::move(handlers));
    co_return co_await pending->wait();
}

void RemoteDocumentStore::setNetworkEnabled(bool enabled)
{
    if (networkEnabled_ == enabled) {
        return;
    }
    networkEnabled_ = enabled;
    if (enabled) {
        retryMs_ = firstRetryMs;
        connectToServer();
    } else {
        retryTimer_.cancel();
        if (link_ != Link::Offline) {
            closeConnection();
        }
    }
}

// Reads

Outcome<DocumentSnapshot> RemoteDocumentStore::getDocument(
    const Principal& principal, const QString& collectionPath, const QString& id, qint64* version)
{
    Q_UNUSED(principal);
    if (version != nullptr) {
        return unavailable(
            QStringLiteral("A transaction's read needs the server"), collectionPath + QLatin1Char('/') + id);
    }
    return cache_->getDocument(Principal::admin(), collectionPath, id);
}

Outcome<QuerySnapshot> RemoteDocumentStore::runQuery(const Principal& principal, const QuerySpec& query)
{
    Q_UNUSED(principal);
    Outcome<QuerySnapshot> result = cache_->runQuery(Principal::admin(), query);
    if (!result.ok()) {
        return result;
    }
    return QuerySnapshot(result.value().documents(), true);
}

QCoro::Task<Outcome<DocumentSnapshot>> RemoteDocumentStore::fetchDocument(
    Principal principal, QString collectionPath, QString id, qint64* version)
{
    co_await settledLink();
    if (link_ != Link::Online) {
        co_return getDocument(principal, collectionPath, id, version);
    }
    auto pending = std::make_shared<PendingValue<Outcome<DocumentSnapshot>>>();
    Request handlers;
    handlers.onResult = [this, pending, version](const StoreMessage& message) {
        if (!message.document) {
            pending->set(unavailable(QStringLiteral("The server's answer holds no document")));
            return;
        }
        if (version != nullptr) {
            *version = message.documentVersion;
        }
        remember({ *message.document });
        pending->set(*message.document);
    };
    handlers.onError = [pending](const Error& error) { pending->set(error); };
    handlers.onLost = [this, pending, principal, collectionPath, id, version]() {
        pending->set(getDocument(principal, collectionPath, id, version));
    };
    StoreMessage get = messageOf(StoreMessage::Type::Get);
    get.collectionPath = collectionPath;
    get.id = id;
    request(get, std::move(handlers));
    co_return co_await pending->wait();
}

QCoro::Task<Outcome<QuerySnapshot>> RemoteDocumentStore::fetchQuery(Principal principal, QuerySpec query)
{
    co_await settledLink();
    if (link_ != Link::Online) {
        co_return runQuery(principal, query);
    }
    auto pending = std::make_shared<PendingValue<Outcome<QuerySnapshot>>>();
    Request handlers;
    handlers.onResult = [this, pending](const StoreMessage& message) {
        QList<DocumentSnapshot> documents
            = message.querySnapshot ? message.querySnapshot->documents() : QList<DocumentSnapshot>();
        remember(documents);
        pending->set(QuerySnapshot(std::move(documents), false));
    };
    handlers.onError = [pending](const Error& error) { pending->set(error); };
    handlers.onLost = [this, pending, principal, query]() { pending->set(runQuery(principal, query)); };
    StoreMessage run = messageOf(StoreMessage::Type::Query);
    run.query = query;
    request(run, std::move(handlers));
    co_return co_await pending->wait();
}

// The server holds the truth of these documents: the cache writes them without a sync of its
// own (a copy lost in a power cut is read again from the server), so delivering the server's
// snapshots costs no wait on the disk. The queue of the program's own writes keeps its sync.
void RemoteDocumentStore::remember(
    const QList<DocumentSnapshot>& documents, const QList<DocumentSnapshot>& known)
{
    // A listener's snapshot repeats the documents that did not change since its last one,
    // which the cache took then: those cost no read of the cache.
    QHash<QString, const DocumentSnapshot*> unchanged;
    for (const DocumentSnapshot& document : known) {
        unchanged.insert(document.path(), &document);
    }
    QList<WriteOperation> writes;
    for (const DocumentSnapshot& document : documents) {
        const QString path = document.path();
        if (pendingPaths_.contains(path)) {
            continue;
        }
        if (const auto it = unchanged.constFind(path); it != unchanged.constEnd() && **it == document) {
            continue;
        }
        // What the cache holds already costs no write (and no sync of its file).
        const Outcome<DocumentSnapshot> cached
            = cache_->getDocument(Principal::admin(), document.collectionPath(), document.id());
        if (cached.ok() && cached.value() == document) {
            continue;
        }
        writes.append(cacheWrite(document));
        if (writes.size() == 500) {
            [[maybe_unused]] auto done
                = cache_->queueCopyCommit(Principal::admin(), std::exchange(writes, {}));
        }
    }
    if (!writes.isEmpty()) {
        [[maybe_unused]] auto done = cache_->queueCopyCommit(Principal::admin(), writes);
    }
}

// Writes

Outcome<void> RemoteDocumentStore::commit(const Principal& principal, const QList<WriteOperation>& writes,
    const QList<ReadVersion>& expected, const QList<QueryRead>& queries)
{
    if (!expected.isEmpty() || !queries.isEmpty()) {
        return unavailable(QStringLiteral("A transaction needs the server"));
    }
    [[maybe_unused]] auto queued = queueCommit(principal, writes, expected, queries);
    return Outcome<void>::success();
}

QCoro::Task<Outcome<void>> RemoteDocumentStore::queueCommit(const Principal& principal,
    const QList<WriteOperation>& writes, const QList<ReadVersion>& expected, const QList<QueryRead>& queries)
{
    Q_UNUSED(principal);
    const QString wid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (!expected.isEmpty() || !queries.isEmpty()) {
        // A transaction: checked and applied by the server alone, never queued.
        if (link_ != Link::Online) {
            co_return unavailable(QStringLiteral("A transaction needs the server"));
        }
        auto pending = std::make_shared<PendingValue<Outcome<void>>>();
        Request handlers;
        handlers.onResult = [pending](const StoreMessage&) { pending->set(Outcome<void>::success()); };
        handlers.onError = [pending](const Error& error) { pending->set(error); };
        handlers.onLost = [pending]() {
            pending->set(unavailable(QStringLiteral("The connection to the server closed")));
        };
        StoreMessage commit = messageOf(StoreMessage::Type::Commit);
        commit.writeId = wid;
        commit.writes = writes;
        commit.expected = expected;
        commit.queryReads = queries;
        request(commit, std::move(handlers));
        const Outcome<void> outcome = co_await pending->wait();
        if (outcome.ok()) {
            for (const WriteOperation& write : writes) {
                reloadFromServer(write.collectionPath, write.id);
            }
        }
        co_return outcome;
    }

    // The queue's row first: once it is in the file, the write survives a restart.
    QueuedWrite write;
    write.key = QStringLiteral("%1").arg(++lastWriteKey_, 16, 10, QLatin1Char('0'));
    write.wid = wid;
    write.writes = writes;
    WriteOperation row;
    row.kind = WriteOperation::Kind::Set;
    row.collectionPath = pendingCollection();
    row.id = write.key;
    // The writes as the commit message carries them, in bytes: their sentinels are not values a
    // stored document may hold.
    StoreMessage stored = messageOf(StoreMessage::Type::Commit);
    stored.requestId = 0;
    stored.writeId = wid;
    stored.writes = writes;
    row.data = DocumentMap { { QStringLiteral("wid"), wid },
        { QStringLiteral("writes"), DocumentValue::fromBytes(StoreMessageCodec::encode(stored)) } };
    // The row and the writes applied to the cache in one commit (one sync of the file). A write
    // the cache cannot apply (an update of a document it never held) is queued alone: the
    // server decides.
    if (writes.size() < 500
        && cache_->commit(Principal::admin(), QList<WriteOperation> { row } + writes).ok()) {
        write.applied = true;
    } else {
        const Outcome<void> stored = cache_->commit(Principal::admin(), { row });
        if (!stored.ok()) {
            co_return stored.error();
        }
        write.applied = writes.size() <= 500 && cache_->commit(Principal::admin(), writes).ok();
    }
    for (const WriteOperation& operation : writes) {
        ++pendingPaths_[operation.documentPath()];
    }
    const QString writeKey = write.key;
    auto [it, inserted] = writes_.emplace(writeKey, std::move(write));
    Q_UNUSED(inserted);
    if (link_ != Link::Online) {
        // Queued for the next connection; offline, the listeners the cache drives hear of the
        // write at once.
        co_return Outcome<void>::success();
    }
    auto pending = std::make_shared<PendingValue<Outcome<void>>>();
    it->second.waiter = pending;
    sendWrite(it->second);
    co_return co_await pending->wait();
}

void RemoteDocumentStore::sendWrite(QueuedWrite& write)
{
    const QString writeKey = write.key;
    Request handlers;
    handlers.onResult = [this, writeKey](const StoreMessage&) { finishWrite(writeKey, std::nullopt); };
    handlers.onError = [this, writeKey](const Error& error) { finishWrite(writeKey, error); };
    StoreMessage commit = messageOf(StoreMessage::Type::Commit);
    commit.writeId = write.wid;
    commit.writes = write.writes;
    write.rid = request(commit, std::move(handlers));
}

void RemoteDocumentStore::finishWrite(const QString& writeKey, const std::optional<Error>& error)
{
    const auto it = writes_.find(writeKey);
    if (it == writes_.end()) {
        return;
    }
    const QueuedWrite write = std::move(it->second);
    writes_.erase(it);
    WriteOperation row;
    row.kind = WriteOperation::Kind::Delete;
    row.collectionPath = pendingCollection();
    row.id = writeKey;
    // The row goes without a sync of its own (the next synced commit carries it): should a
    // power cut bring it back, the write is sent again under its id and the server, which
    // keeps the ids it applied, answers without applying it twice.
    [[maybe_unused]] auto removed = cache_->queueCopyCommit(Principal::admin(), { row });
    for (const WriteOperation& operation : write.writes) {
        const QString path = operation.documentPath();
        if (--pendingPaths_[path] <= 0) {
            pendingPaths_.remove(path);
        }
    }
    // The cache takes the server's state of what was written when it may differ from its own:
    // a refused change undone, what sentinels became, a write the cache could not apply.
    if (error.has_value() || !write.applied || resolvedByServer(write.writes)) {
        for (const WriteOperation& operation : write.writes) {
            reloadFromServer(operation.collectionPath, operation.id);
        }
    }
    if (write.waiter) {
        write.waiter->set(error.has_value() ? Outcome<void>(*error) : Outcome<void>::success());
    }
}

void RemoteDocumentStore::reloadFromServer(const QString& collectionPath, const QString& id)
{
    if (link_ != Link::Online || pendingPaths_.contains(collectionPath + QLatin1Char('/') + id)) {
        return;
    }
    Request handlers;
    handlers.onResult = [this](const StoreMessage& message) {
        if (message.document) {
            remember({ *message.document });
        }
    };
    handlers.onError = [this, collectionPath, id](const Error& error) {
        if (error.code() == QLatin1String(StoreErrorCode::permissionDenied)) {
            // Not this principal's to read: no copy of it stays.
            remember({ DocumentSnapshot(collectionPath, id, false, DocumentMap()) });
        }
    };
    StoreMessage get = messageOf(StoreMessage::Type::Get);
    get.collectionPath = collectionPath;
    get.id = id;
    request(get, std::move(handlers));
}

// Listeners

quint64 RemoteDocumentStore::listenDocument(quint64 handleId, const Principal& principal,
    const QString& collectionPath, const QString& id, ListenerCallbacks callbacks)
{
    auto listener = std::make_shared<StoreListener>();
    listener->handleId = handleId;
    listener->principal = principal;
    listener->collectionPath = collectionPath;
    listener->documentId = id;
    listener->callbacks = std::move(callbacks);
    if (std::optional<FaultInjector::Fault> fault
        = faults().take(FaultInjector::Operation::Listen, listener->targetPath())) {
        listener->error = fault->error;
        return listeners_.add(std::move(listener));
    }
    StoreListener& added = *listener;
    const quint64 listenerId = listeners_.addWaiting(std::move(listener));
    attach(added);
    return listenerId;
}

quint64 RemoteDocumentStore::listenQuery(
    quint64 handleId, const Principal& principal, const QuerySpec& query, ListenerCallbacks callbacks)
{
    auto listener = std::make_shared<StoreListener>();
    listener->handleId = handleId;
    listener->principal = principal;
    listener->isQuery = true;
    listener->collectionPath = query.collectionPath();
    listener->query = query;
    listener->callbacks = std::move(callbacks);
    if (std::optional<FaultInjector::Fault> fault
        = faults().take(FaultInjector::Operation::Listen, listener->targetPath())) {
        listener->error = fault->error;
        return listeners_.add(std::move(listener));
    }
    StoreListener& added = *listener;
    const quint64 listenerId = listeners_.addWaiting(std::move(listener));
    attach(added);
    return listenerId;
}

void RemoteDocumentStore::attach(StoreListener& listener)
{
    if (link_ != Link::Online) {
        attachToCache(listener);
        return;
    }
    detachFromCache(listener.id);
    Attachment& attachment = attachments_[listener.id];
    attachment.onServer = true;
    StoreMessage listen
        = messageOf(listener.isQuery ? StoreMessage::Type::ListenQuery : StoreMessage::Type::ListenDocument);
    listen.listenerId = static_cast<qint64>(listener.id);
    if (listener.isQuery) {
        listen.query = listener.query;
    } else {
        listen.collectionPath = listener.collectionPath;
        listen.id = listener.documentId;
    }
    if (attachment.resume) {
        listen.resume = attachment.resume;
    }
    const quint64 listenerId = listener.id;
    Request handlers;
    // A listener the server does not take (a limit passed, a query it refuses) ends with its
    // error.
    handlers.onError = [this, listenerId](const Error& error) { endListener(listenerId, error); };
    request(listen, std::move(handlers));
}

void RemoteDocumentStore::attachToCache(StoreListener& listener)
{
    Attachment& attachment = attachments_[listener.id];
    if (attachment.cacheListener != 0) {
        return;
    }
    const quint64 listenerId = listener.id;
    ListenerCallbacks callbacks;
    callbacks.onDocument = [this, listenerId](const DocumentSnapshot& snapshot) {
        for (const std::shared_ptr<StoreListener>& target : listeners_.all()) {
            if (target->id == listenerId) {
                listeners_.setDocument(*target, snapshot);
            }
        }
    };
    callbacks.onQuery = [this, listenerId](const QuerySnapshot& snapshot) {
        for (const std::shared_ptr<StoreListener>& target : listeners_.all()) {
            if (target->id == listenerId) {
                listeners_.setDocuments(*target, snapshot.documents());
            }
        }
    };
    callbacks.onError = [this, listenerId](const Error& error) {
        attachments_[listenerId].cacheListener = 0;
        for (const std::shared_ptr<StoreListener>& target : listeners_.all()) {
            if (target->id == listenerId) {
                listeners_.fail(*target, error);
            }
        }
    };
    attachment.cacheListener = static_cast<qint64>(listener.isQuery
            ? cache_->listenQuery(cacheHandle_, Principal::admin(), listener.query, std::move(callbacks))
            : cache_->listenDocument(cacheHandle_, Principal::admin(), listener.collectionPath,
                listener.documentId, std::move(callbacks)));
}

void RemoteDocumentStore::detachFromCache(quint64 listenerId)
{
    const auto it = attachments_.find(listenerId);
    if (it != attachments_.end() && it->cacheListener != 0) {
        cache_->removeListener(static_cast<quint64>(it->cacheListener));
        it->cacheListener = 0;
    }
}

void RemoteDocumentStore::removeListener(quint64 listenerId)
{
    detachFromCache(listenerId);
    const auto it = attachments_.find(listenerId);
    if (it != attachments_.end()) {
        if (it->onServer && link_ == Link::Online) {
            unlisten(listenerId);
        }
        attachments_.erase(it);
    }
    listeners_.remove(listenerId);
}

void RemoteDocumentStore::unlisten(quint64 listenerId)
{
    StoreMessage unlisten = messageOf(StoreMessage::Type::Unlisten);
    unlisten.listenerId = static_cast<qint64>(listenerId);
    request(unlisten, Request {});
}

void RemoteDocumentStore::onSnapshot(const StoreMessage& message)
{
    const quint64 listenerId = static_cast<quint64>(message.listenerId.value_or(0));
    const auto attachment = attachments_.find(listenerId);
    if (attachment == attachments_.end() || !attachment->onServer) {
        return; // a snapshot sent before the server read the unlisten
    }
    if (message.resume) {
        attachment->resume = message.resume;
    }
    for (const std::shared_ptr<StoreListener>& listener : listeners_.all()) {
        if (listener->id != listenerId) {
            continue;
        }
        // The listener's state before this snapshot came from the server or the cache, and the
        // cache took it then.
        if (listener->isQuery && message.querySnapshot) {
            QList<DocumentSnapshot> documents = message.querySnapshot->documents();
            remember(documents, listener->waiting ? QList<DocumentSnapshot>() : listener->currentDocuments);
            listeners_.setDocuments(*listener, std::move(documents));
        } else if (!listener->isQuery && message.document) {
            remember({ *message.document },
                listener->waiting ? QList<DocumentSnapshot>()
                                  : QList<DocumentSnapshot> { listener->currentDocument });
            listeners_.setDocument(*listener, *message.document);
        }
    }
}

void RemoteDocumentStore::onListenError(const StoreMessage& message)
{
    endListener(static_cast<quint64>(message.listenerId.value_or(0)),
        message.error.value_or(
            Error(QString::fromLatin1(StoreErrorCode::unknown), QStringLiteral("Unknown error"))));
}

void RemoteDocumentStore::endListener(quint64 listenerId, const Error& error)
{
    const auto attachment = attachments_.find(listenerId);
    if (attachment == attachments_.end()) {
        return;
    }
    attachment->onServer = false;
    detachFromCache(listenerId);
    for (const std::shared_ptr<StoreListener>& listener : listeners_.all()) {
        if (listener->id == listenerId) {
            listeners_.fail(*listener, error);
        }
    }
}

void RemoteDocumentStore::principalChanged(quint64 handleId, const Principal& principal)
{
    Q_UNUSED(handleId);
    principal_ = principal;
    for (const std::shared_ptr<StoreListener>& listener : listeners_.all()) {
        listener->principal = principal;
    }
    renewToken();
}

void RemoteDocumentStore::raiseListenerError(const QString& pathPrefix, const Error& error)
{
    for (const std::shared_ptr<StoreListener>& listener : listeners_.all()) {
        if (listener->targetPath().startsWith(pathPrefix)) {
            const auto attachment = attachments_.find(listener->id);
            if (attachment != attachments_.end() && attachment->onServer && link_ == Link::Online) {
                unlisten(listener->id);
                attachment->onServer = false;
            }
            detachFromCache(listener->id);
            listeners_.fail(*listener, error);
        }
    }
}

} // namespace zentavo

#include "moc_remote_document_store.cpp"
