/*
 * Runs one client's connection to the document store, from its hello to its close. Decoded frames
 * are handled under the current principal, and each result returns as an answer carrying the
 * request's id. Listener callbacks take a second path: their snapshots may wait in held_ until the
 * socket has drained. Both paths add to queuedBytes_, which bounds how much an unread connection
 * may pile up. Once closing_ is set nothing more is sent, so an error meant for the client has to
 * go out before the close.
 */
#include "backend/store_session.h"

#include "backend/applied_write_ids.h"
#include "backend/token_service.h"
#include "cloud/claim_names.h"
#include "cloud/document_store.h"
#include "cloud/store_error.h"
#include "cloud/store_message_codec.h"
#include "foundation/clock_source.h"
#include "foundation/exception.h"

#include <QWebSocket>

#include <algorithm>

namespace zentavo {

namespace {

Error storeError(const char* code, const QString& text)
{
    return StoreError::make(QString::fromLatin1(code), text);
}

// Copies the request id, by which the client matches the answer to its request.
StoreMessage answerTo(const StoreMessage& request, StoreMessage::Type type = StoreMessage::Type::Result)
{
    StoreMessage answer;
    answer.type = type;
    answer.requestId = request.requestId;
    return answer;
}

} // namespace

StoreSession::StoreSession(QWebSocket* socket, Context context, QObject* parent)
    : QObject(parent)
    , socket_(socket)
    , context_(context)
    , handleId_(context.store.newHandleId())
{
    // The session owns the socket from here, so deleting the session deletes it too.
    socket_->setParent(this);
    socket_->setMaxAllowedIncomingMessageSize(StoreProtocol::maxMessageBytes);
    socket_->setMaxAllowedIncomingFrameSize(StoreProtocol::maxMessageBytes);
    connect(socket_, &QWebSocket::binaryMessageReceived, this, &StoreSession::receive);
    // A text message counts as traffic and gets an error without a request id; the connection
    // stays open.
    connect(socket_, &QWebSocket::textMessageReceived, this, [this](const QString&) {
        lastTrafficMs_ = ClockSource::instance().nowMs();
        answerError(std::nullopt,
            storeError(StoreErrorCode::invalidArgument, QStringLiteral("Messages come in binary frames")));
    });
    connect(socket_, &QWebSocket::pong, this, [this] { lastTrafficMs_ = ClockSource::instance().nowMs(); });
    connect(socket_, &QWebSocket::bytesWritten, this, &StoreSession::written);
    // Also reached after closeWith, when the listeners are already gone and ending them again does
    // nothing. The signal comes last because its receiver may dispose of the session.
    connect(socket_, &QWebSocket::disconnected, this, [this] {
        closing_ = true;
        endListeners();
        Q_EMIT ended();
    });
    lastTrafficMs_ = ClockSource::instance().nowMs();
    idleCheck_ = ClockSource::singleShot(StoreProtocol::idleCloseMilliseconds, this, [this] { checkIdle(); });
}

StoreSession::~StoreSession()
{
    // The store's callbacks capture this session, so they must be removed before it goes.
    endListeners();
}

void StoreSession::receive(const QByteArray& frame)
{
    if (closing_) {
        return;
    }
    // Even a frame that fails to decode shows the client is alive.
    lastTrafficMs_ = ClockSource::instance().nowMs();
    std::optional<qint64> requestId;
    Outcome<StoreMessage> message = StoreMessageCodec::decode(frame, &requestId);
    if (!message.ok()) {
        answerError(requestId, message.error());
        return;
    }
    // A thrown Exception becomes an answer to this one request, and the connection goes on.
    try {
        handle(message.value());
    } catch (const Exception& e) {
        answerError(message.value().requestId, storeError(StoreErrorCode::internal, e.message()));
    }
}

void StoreSession::handle(const StoreMessage& message)
{
    using Type = StoreMessage::Type;
    if (message.type == Type::Hello) {
        hello(message);
        return;
    }
    // Before the hello every other message, a ping included, ends the connection. The error goes
    // first because closeWith stops all sending.
    if (!greeted_) {
        answerError(message.requestId,
            storeError(StoreErrorCode::failedPrecondition, QStringLiteral("The first message is \"hello\"")));
        closeWith(QWebSocketProtocol::CloseCodeProtocolError, QStringLiteral("No hello"));
        return;
    }
    switch (message.type) {
    case Type::Token:
        renewToken(message);
        return;
    case Type::Get:
        get(message);
        return;
    case Type::Query:
        query(message);
        return;
    case Type::Commit:
        commit(message);
        return;
    case Type::ListenDocument:
    case Type::ListenQuery:
        listen(message);
        return;
    case Type::Unlisten:
        unlisten(message);
        return;
    case Type::Ping:
        answer(answerTo(message, Type::Pong));
        return;
    default:
        answerError(message.requestId,
            storeError(StoreErrorCode::invalidArgument,
                QStringLiteral("A client does not send \"%1\"").arg(StoreMessage::typeName(message.type))));
        return;
    }
}

// Accepts one greeting per connection. A second hello is only refused, while a different version
// or a token that does not verify also closes the connection. greeted_ is set after the token has
// passed, so no request runs under an unsettled principal.
void StoreSession::hello(const StoreMessage& message)
{
    if (greeted_) {
        answerError(message.requestId,
            storeError(
                StoreErrorCode::failedPrecondition, QStringLiteral("The connection was greeted already")));
        return;
    }
    if (message.protocolVersion != StoreProtocol::version) {
        answerError(message.requestId,
            storeError(StoreErrorCode::failedPrecondition,
                QStringLiteral("This server speaks version %1 of the store protocol")
                    .arg(StoreProtocol::version)));
        closeWith(QWebSocketProtocol::CloseCodeProtocolError, QStringLiteral("Another version"));
        return;
    }
    qint64 expiresAtMs = 0;
    Outcome<Principal> principal = principalOf(message.token, &expiresAtMs);
    if (!principal.ok()) {
        answerError(message.requestId, principal.error());
        closeWith(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("The token does not verify"));
        return;
    }
    greeted_ = true;
    setPrincipal(principal.value(), expiresAtMs);
    StoreMessage welcome = answerTo(message, StoreMessage::Type::Welcome);
    welcome.protocolVersion = StoreProtocol::version;
    answer(welcome);
}

// Swaps the principal without a new connection. Unlike in hello, a token that does not verify
// leaves the connection open; an empty token signs out and is answered as a success.
void StoreSession::renewToken(const StoreMessage& message)
{
    qint64 expiresAtMs = 0;
    Outcome<Principal> principal = principalOf(message.token, &expiresAtMs);
    if (!principal.ok()) {
        // The token it had may be the one that ran out: the connection goes on signed out.
        setPrincipal(Principal::signedOut(), 0);
        answerError(message.requestId, principal.error());
        return;
    }
    setPrincipal(principal.value(), expiresAtMs);
    answer(answerTo(message));
}

// Turns a token into a principal. An empty token means signed out and is no error; otherwise it
// must verify as an ID token and hold a non-empty text uid. The expiry stays 0, meaning no timer,
// when the claim is missing or not a number.
Outcome<Principal> StoreSession::principalOf(const QString& token, qint64* expiresAtMs) const
{
    *expiresAtMs = 0;
    if (token.isEmpty()) {
        return Principal::signedOut();
    }
    const Outcome<DocumentMap> claims = context_.tokens.verify(TokenService::Kind::Id, token);
    const DocumentValue uid
        = claims.ok() ? claims.value().value(QLatin1String(ClaimNames::uid)) : DocumentValue();
    if (!claims.ok() || !uid.isText() || uid.toText().isEmpty()) {
        return storeError(StoreErrorCode::unauthenticated, QStringLiteral("The ID token does not verify"));
    }
    const DocumentValue expires = claims.value().value(QLatin1String(ClaimNames::expiresAt));
    // The claim is in seconds and the clock in milliseconds: a claim of 2000 becomes 2000000.
    if (expires.isNumber()) {
        *expiresAtMs = static_cast<qint64>(expires.toNumber() * 1000);
    }
    return Principal::user(uid.toText(), claims.value());
}

void StoreSession::setPrincipal(const Principal& principal, qint64 expiresAtMs)
{
    // The old token's timer goes first, or it would sign out a connection that has just renewed.
    expiry_.cancel();
    const bool changed = !(principal == principal_);
    principal_ = principal;
    // The store is told only of a real change, so a renewal that yields an equal principal does
    // not disturb it. The handle id is the one this session's listeners were opened with.
    if (changed) {
        context_.store.principalChanged(handleId_, principal_);
    }
    // With an expiry at 2000000 and the clock at 1940000 the timer runs 60000 ms. An expiry
    // already past gives a delay of 0, not a negative one.
    if (expiresAtMs > 0) {
        // A token that runs out before the client renews it leaves the connection signed out.
        const qint64 delay = std::max<qint64>(0, expiresAtMs - ClockSource::instance().nowMs());
        expiry_ = ClockSource::singleShot(delay, this, [this] { setPrincipal(Principal::signedOut(), 0); });
    }
}

// The prefix keeps the two kinds of owner apart: a user whose uid is "signed-out" becomes
// "user:signed-out".
QString StoreSession::writeIdOwner() const
{
    return principal_.isUser() ? QStringLiteral("user:") + principal_.uid() : QStringLiteral("signed-out");
}

void StoreSession::get(const StoreMessage& message)
{
    qint64 version = 0;
    Outcome<DocumentSnapshot> read
        = context_.store.getDocument(principal_, message.collectionPath, message.id, &version);
    if (!read.ok()) {
        answerError(message.requestId, read.error());
        return;
    }
    StoreMessage result = answerTo(message);
    result.document = read.takeValue();
    result.documentVersion = version;
    answer(result);
}

void StoreSession::query(const StoreMessage& message)
{
    Outcome<QuerySnapshot> read = context_.store.runQuery(principal_, message.query);
    if (!read.ok()) {
        answerError(message.requestId, read.error());
        return;
    }
    StoreMessage result = answerTo(message);
    result.querySnapshot = read.takeValue();
    answer(result);
}

// Applies the writes at most once for a write id the session's owner has on record. A message
// without a write id skips that check and is applied each time it arrives.
void StoreSession::commit(const StoreMessage& message)
{
    const QString owner = writeIdOwner();
    if (!message.writeId.isEmpty() && context_.writeIds.contains(owner, message.writeId)) {
        answer(answerTo(message)); // applied before; its answer was lost
        return;
    }
    const Outcome<void> committed
        = context_.store.commit(principal_, message.writes, message.expected, message.queryReads);
    if (!committed.ok()) {
        answerError(message.requestId, committed.error());
        return;
    }
    // Recorded only after success, so a commit that failed can be sent again with the same id.
    if (!message.writeId.isEmpty()) {
        context_.writeIds.record(owner, message.writeId);
    }
    answer(answerTo(message));
}

// Opens a listener under the id the client chose, which must be free on this connection. The
// callbacks capture that id and not the entry, so one that comes after the entry is gone finds
// nothing and is dropped.
void StoreSession::listen(const StoreMessage& message)
{
    const qint64 lid = *message.listenerId;
    if (listeners_.contains(lid)) {
        answerError(message.requestId,
            storeError(
                StoreErrorCode::invalidArgument, QStringLiteral("The listener %1 is open already").arg(lid)));
        return;
    }
    // With a maximum of 3, the third listener is still taken, as two are open then, and the fourth
    // is refused.
    if (listeners_.size() >= StoreProtocol::maxListeners) {
        answerError(message.requestId,
            storeError(StoreErrorCode::resourceExhausted,
                QStringLiteral("A connection holds at most %1 listeners").arg(StoreProtocol::maxListeners)));
        return;
    }
    const bool isQuery = message.type == StoreMessage::Type::ListenQuery;
    Listener listener;
    listener.collectionPath = isQuery ? message.query.collectionPath() : message.collectionPath;
    listener.id = isQuery ? QString() : message.id;
    listener.resumeFrom = message.resume;
    ListenerCallbacks callbacks;
    callbacks.onDocument = [this, lid](const DocumentSnapshot& document) {
        StoreMessage snapshot;
        snapshot.document = document;
        deliver(lid, std::move(snapshot));
    };
    callbacks.onQuery = [this, lid](const QuerySnapshot& documents) {
        StoreMessage snapshot;
        snapshot.querySnapshot = documents;
        deliver(lid, std::move(snapshot));
    };
    callbacks.onError = [this, lid](const Error& error) { listenerFailed(lid, error); };
    // Answered before the store is asked: its first delivery comes on a later turn.
    answer(answerTo(message));
    // The entry goes in before the store is asked, since deliver and listenerFailed ignore an id
    // that is not in the map.
    listeners_.insert(lid, listener);
    listeners_[lid].storeId = isQuery
        ? context_.store.listenQuery(handleId_, principal_, message.query, std::move(callbacks))
        : context_.store.listenDocument(
            handleId_, principal_, message.collectionPath, message.id, std::move(callbacks));
}

// An id that is not open is answered as a success too, so the client may repeat the request or
// cross with a listener that has just failed.
void StoreSession::unlisten(const StoreMessage& message)
{
    const qint64 lid = *message.listenerId;
    const auto found = listeners_.constFind(lid);
    if (found != listeners_.constEnd()) {
        context_.store.removeListener(found->storeId);
        listeners_.erase(found);
        // Without this a snapshot still waiting would go out after the listener had ended.
        held_.erase(lid);
    }
    answer(answerTo(message));
}

// Sends a listener's new result, or keeps it until the queue has room. Skipping, waiting and
// failing are decided here for documents and queries alike.
void StoreSession::deliver(qint64 listenerId, StoreMessage snapshot)
{
    const auto found = listeners_.find(listenerId);
    if (found == listeners_.end() || closing_) {
        return;
    }
    // The exchange clears the resume point, so only the first delivery is weighed against it;
    // later ones are changes and are sent. A store that does not number its changes cannot tell,
    // so its first result is sent as well.
    if (const std::optional<qint64> resumeFrom = std::exchange(found->resumeFrom, std::nullopt)) {
        // The client holds the result of that moment: nothing to send unless it changed since.
        if (context_.changedSince && !context_.changedSince(*resumeFrom, found->collectionPath, found->id)) {
            return;
        }
    }
    snapshot.type = StoreMessage::Type::Snapshot;
    snapshot.listenerId = listenerId;
    snapshot.resume = context_.changeNumber ? context_.changeNumber(found->collectionPath, found->id) : 0;
    QByteArray frame = StoreMessageCodec::encode(snapshot);
    if (frame.size() > StoreProtocol::maxMessageBytes) {
        // The store has to be told here, because listenerFailed drops only the session's own
        // entry.
        context_.store.removeListener(found->storeId);
        listenerFailed(listenerId,
            storeError(StoreErrorCode::resourceExhausted,
                QStringLiteral("The result is larger than a message (%1 bytes): ask for fewer documents")
                    .arg(StoreProtocol::maxMessageBytes)));
        return;
    }
    // With a limit of 100 and 80 queued, a frame of 30 waits. While anything waits, new snapshots
    // wait too: a newer result sent directly would be followed by the older held one of the same
    // listener, leaving the client with stale data.
    if (!held_.empty() || queuedBytes_ + frame.size() > context_.sendQueueLimit) {
        held_[listenerId] = std::move(frame); // a later result replaces the one waiting
        return;
    }
    send(frame);
}

// Ends a listener for good and tells the client. The error is sent without regard to the queue
// limit, since the client would otherwise keep waiting on a listener that is gone.
void StoreSession::listenerFailed(qint64 listenerId, const Error& error)
{
    if (listeners_.remove(listenerId) == 0 || closing_) {
        return;
    }
    held_.erase(listenerId);
    StoreMessage ended;
    ended.type = StoreMessage::Type::ListenError;
    ended.listenerId = listenerId;
    ended.error = error;
    send(StoreMessageCodec::encode(ended));
}

// May be called repeatedly: the first call empties both maps and later ones find nothing to
// remove.
void StoreSession::endListeners()
{
    for (const Listener& listener : std::as_const(listeners_)) {
        context_.store.removeListener(listener.storeId);
    }
    listeners_.clear();
    held_.clear();
}

// Sends an answer, or in its place a short error with the same request id when the answer is too
// large or the queue too full. Only the answer is replaced: a commit has already been applied by
// then. A pong is exempt from the queue limit.
void StoreSession::answer(const StoreMessage& message)
{
    if (closing_) {
        return;
    }
    QByteArray frame = StoreMessageCodec::encode(message);
    std::optional<QString> refusal;
    if (frame.size() > StoreProtocol::maxMessageBytes) {
        refusal = QStringLiteral("The answer is larger than a message (%1 bytes): ask for fewer documents")
                      .arg(StoreProtocol::maxMessageBytes);
    } else if (queuedBytes_ + frame.size() > context_.sendQueueLimit
        && message.type != StoreMessage::Type::Pong) {
        refusal = QStringLiteral("The answers not yet read pass %1 bytes").arg(context_.sendQueueLimit);
    }
    if (refusal) {
        StoreMessage error;
        error.type = StoreMessage::Type::Error;
        error.requestId = message.requestId;
        error.error = storeError(StoreErrorCode::resourceExhausted, *refusal);
        frame = StoreMessageCodec::encode(error);
    }
    // The replacement error goes out above the limit as well; send's higher bound stops a client
    // that keeps asking without reading.
    send(frame);
}

void StoreSession::answerError(std::optional<qint64> requestId, const Error& error)
{
    StoreMessage message;
    message.type = StoreMessage::Type::Error;
    message.requestId = requestId;
    message.error = error;
    answer(message);
}

void StoreSession::send(const QByteArray& frame)
{
    if (closing_) {
        return;
    }
    // Counts what was handed to the socket; written takes it off again as the bytes leave.
    queuedBytes_ += socket_->sendBinaryMessage(frame);
    // A client whose queue holds twice the limit does not read its answers: it is closed.
    if (queuedBytes_ > 2 * context_.sendQueueLimit) {
        // With a limit of 100 the close comes above 200. It empties listeners_ and held_, so a
        // caller must not use an iterator into either after send.
        closeWith(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("The answers are not read"));
    }
}

void StoreSession::written(qint64 bytes)
{
    // The floor of 0 keeps the count from going negative should the socket report more bytes than
    // were counted.
    queuedBytes_ = std::max<qint64>(0, queuedBytes_ - bytes);
    // The waiting snapshots go out, oldest listener first, as the queue drains.
    while (!held_.empty() && !closing_) {
        auto first = held_.begin();
        // With a limit of 100, a waiting frame of 30 goes once 70 are queued. A frame larger than
        // the whole limit goes when the queue is empty, or it would wait forever.
        if (queuedBytes_ + first->second.size() > context_.sendQueueLimit && queuedBytes_ > 0) {
            return;
        }
        // Moved out and erased before sending, because send may close the session and clear held_.
        const QByteArray frame = std::move(first->second);
        held_.erase(first);
        send(frame);
    }
}

void StoreSession::closeWith(int code, const QString& reason)
{
    if (closing_) {
        return;
    }
    // Set first, so that nothing started by the steps below can send or close again.
    closing_ = true;
    endListeners();
    socket_->close(static_cast<QWebSocketProtocol::CloseCode>(code), reason);
}

// One timer serves the whole connection: traffic only updates a time, and the check works out how
// much silence is left.
void StoreSession::checkIdle()
{
    const qint64 silentMs = ClockSource::instance().nowMs() - lastTrafficMs_;
    if (silentMs >= StoreProtocol::idleCloseMilliseconds) {
        closeWith(QWebSocketProtocol::CloseCodeGoingAway, QStringLiteral("Silent too long"));
        return;
    }
    // With a limit of 100, traffic at 30 and a check at 100, the silence is 70, so the next check
    // comes 30 later, at 130.
    idleCheck_ = ClockSource::singleShot(
        StoreProtocol::idleCloseMilliseconds - silentMs, this, [this] { checkIdle(); });
}

} // namespace zentavo

#include "moc_store_session.cpp"
