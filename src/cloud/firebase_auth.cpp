/*
 * Turns authentication calls into JSON posts and keeps the resulting session in memory and in a
 * session file. Each sign-in method builds a request body and goes through signIn(), which posts
 * it with call() and gives the reply to adopt(); renew() takes the same two steps for a session
 * that already exists. After construction only adopt() and endSession() replace or drop the
 * session, and both set the store's principal before they tell listeners. generation_ lets a
 * renewal that was waiting for the network notice that its session is gone.
 */
#include "cloud/firebase_auth.h"

#include "cloud/auth_error_codes.h"
#include "cloud/auth_operations.h"
#include "cloud/claim_names.h"
#include "cloud/document_database.h"
#include "cloud/http_client.h"
#include "cloud/jwt_payload.h"
#include "cloud/principal.h"
#include "foundation/clock_source.h"
#include "foundation/exception.h"
#include "foundation/json_codec.h"
#include "model/record_reading.h"

#include <QPointer>
#include <QRegularExpression>

namespace zentavo {

namespace {

// call() and adopt() take an empty result to mean that the field is missing.
QString textOf(const DocumentMap& map, const char* key)
{
    return RecordReading::textOrEmpty(map, QLatin1String(key));
}

Error unreadable(const QString& detail)
{
    return Error(
        QStringLiteral("unknown"), QStringLiteral("The sign-in service gave an unreadable answer"), detail);
}

// Gives nothing when the claims cannot be decoded, which makes adopt() refuse the whole reply.
std::optional<IdTokenResult> tokenResult(const QString& token)
{
    const std::optional<DocumentMap> claims = jwt_payload::decode(token);
    if (!claims) {
        return std::nullopt;
    }
    // The claims count in seconds while the clock is read in milliseconds, so 1700000000 becomes
    // 1700000000000. A claim that is absent or not an integer becomes 0, and a token with expiry 0
    // counts as run out.
    const auto seconds = [&claims](const char* key) {
        const DocumentValue value = claims->value(QLatin1String(key));
        return value.isInteger() ? value.toInteger() * 1000 : qint64(0);
    };
    return IdTokenResult { token, *claims, seconds(ClaimNames::issuedAt), seconds(ClaimNames::expiresAt) };
}

} // namespace

// file_ is built from settings_, not from the parameter, which has been moved from by then. This
// relies on settings_ being declared before file_ in the class.
FirebaseAuth::FirebaseAuth(
    HttpClient& http, Settings settings, std::shared_ptr<DocumentDatabase> database, QObject* parent)
    : QObject(parent)
    , http_(http)
    , settings_(std::move(settings))
    , database_(std::move(database))
    , file_(settings_.sessionFile)
{
    if (const std::optional<AuthSessionFile::Saved> saved = file_.load()) {
        // The saved session has no ID token, so the first getIdTokenResult() finds the token empty
        // and renews it.
        session_ = Session { saved->user, saved->refreshToken, {} };
        ++generation_;
    }
    // Runs without a saved session too, so that the store starts with a signed-out principal.
    applyPrincipal();
}

FirebaseAuth::~FirebaseAuth() = default;

std::optional<AuthUser> FirebaseAuth::currentUser() const
{
    return session_ ? std::optional<AuthUser>(session_->user) : std::nullopt;
}

Stream<std::optional<AuthUser>> FirebaseAuth::userChanges() const
{
    using Listener = Stream<std::optional<AuthUser>>::Listener;
    // The stream may be kept longer than this object, so the closures hold a guarded pointer that
    // turns null on destruction.
    QPointer<const FirebaseAuth> self(this);
    return Stream<std::optional<AuthUser>>([self](Listener listener) -> StreamSubscription {
        // The subscription to changes_ exists only after the queued call below has run. Until then
        // the canceller works on an empty inner subscription, and link->active is what tells the
        // queued call to do nothing.
        auto link = std::make_shared<StreamSubscription::Link>();
        auto inner = std::make_shared<StreamSubscription>();
        link->canceller = [inner] { inner->cancel(); };
        if (!self) {
            listener.done();
            return StreamSubscription();
        }
        // The current state comes first, then the changes from that moment on; both
        // start on the next turn so nothing arrives inside listen().
        QMetaObject::invokeMethod(
            const_cast<FirebaseAuth*>(self.data()),
            [self, listener, link, inner]() {
                if (!self || !link->active) {
                    return;
                }
                listener.data(self->currentUser());
                // Checked again because the listener may have cancelled while it was handling the
                // value just delivered.
                if (link->active) {
                    *inner = self->changes_.stream().listen(listener);
                }
            },
            Qt::QueuedConnection);
        return StreamSubscription(link);
    });
}

QCoro::Task<Outcome<DocumentMap>> FirebaseAuth::call(QString operation, DocumentMap body)
{
    QUrl url = settings_.endpoint;
    QString path = url.path();
    // Avoids a doubled slash: a path of "/v1//" and the operation "op" give "/v1/op", and an
    // endpoint without a path gives "/op".
    while (path.endsWith(QLatin1Char('/'))) {
        path.chop(1);
    }
    url.setPath(path + QLatin1Char('/') + operation);
    const Outcome<HttpReply> reply = co_await http_.postJson(url, JsonCodec::serialize(DocumentValue(body)));
    if (!reply.ok()) {
        // Whatever kept the request from an answer, the caller learns only that the
        // backend could not be asked.
        co_return Error(auth_error::unavailable, QStringLiteral("The sign-in service cannot be reached"),
            reply.error().toString());
    }
    DocumentMap answer;
    try {
        // The body is read before the status is looked at, because a failed request carries its
        // error code in the JSON too.
        const DocumentValue parsed = JsonCodec::parse(reply.value().body);
        if (!parsed.isMap()) {
            co_return unreadable(QStringLiteral("status %1").arg(reply.value().status));
        }
        answer = parsed.toMap();
    } catch (const Exception& e) {
        co_return unreadable(QStringLiteral("status %1: %2").arg(reply.value().status).arg(e.message()));
    }
    // No other status counts as success; a 201 would go on to the error branch below.
    if (reply.value().status == 200) {
        co_return answer;
    }
    // The expected shape is an "error" map whose "message" becomes the code of the Error. renew()
    // compares that code to decide whether the session is over.
    const DocumentValue error = answer.value(QStringLiteral("error"));
    const QString code = error.isMap() ? textOf(error.toMap(), "message") : QString();
    // An answer of {} with status 500 ends here, as the code "unknown" with the detail "status
    // 500".
    if (code.isEmpty()) {
        co_return unreadable(QStringLiteral("status %1").arg(reply.value().status));
    }
    co_return Error(code, textOf(error.toMap(), "detail"));
}

Outcome<AuthUser> FirebaseAuth::adopt(const DocumentMap& reply)
{
    Session session;
    session.user = AuthUser::fromMap(reply);
    session.refreshToken = textOf(reply, "refreshToken");
    const std::optional<IdTokenResult> token = tokenResult(textOf(reply, "idToken"));
    // Everything is checked before session_ is touched, so an incomplete reply leaves the earlier
    // session, its file and the principal as they were.
    if (session.user.uid.isEmpty() || session.refreshToken.isEmpty() || !token) {
        return unreadable(QStringLiteral("session without user or tokens"));
    }
    session.token = *token;

    // Both comparisons need the old session and must come before the assignment. They differ on
    // purpose: a reply for the same uid with other user details is announced on changes_, but
    // keeps the generation, so a renewal under way for that uid stays valid.
    const bool userChanged = !session_ || session_->user != session.user;
    if (!session_ || session_->user.uid != session.user.uid) {
        ++generation_;
    }
    session_ = session;
    if (auto kept = file_.save({ session.user, session.refreshToken }); !kept.ok()) {
        // The user stays signed in for this run; only the restart will not find the session.
        qWarning("%s", qPrintable(kept.error().toString()));
    }
    // Comes before the two streams, so that a listener that turns to the store finds the new
    // principal already set.
    applyPrincipal();
    tokens_.add(session.token.token);
    if (userChanged) {
        changes_.add(session.user);
    }
    return session.user;
}

// Does nothing without a session, so signing out twice announces the change once. session_ is
// emptied first because applyPrincipal() and currentUser() read it, and the raised generation
// makes a renewal still waiting for its reply give up.
void FirebaseAuth::endSession()
{
    if (!session_) {
        return;
    }
    session_.reset();
    ++generation_;
    file_.clear();
    applyPrincipal();
    changes_.add(std::nullopt);
}

// Derives the principal from session_, so it has to run after each change of it. For a session
// restored from the file the claims are empty until the first renewal.
void FirebaseAuth::applyPrincipal()
{
    if (!database_) {
        return;
    }
    database_->setPrincipal(
        session_ ? Principal::user(session_->user.uid, session_->token.claims) : Principal::signedOut());
}

QCoro::Task<Outcome<AuthUser>> FirebaseAuth::signIn(QString operation, DocumentMap body)
{
    // A failed request returns before adopt(), so somebody who was already signed in stays so.
    const Outcome<DocumentMap> reply = co_await call(operation, std::move(body));
    if (!reply.ok()) {
        co_return reply.error();
    }
    co_return adopt(reply.value());
}

QCoro::Task<Outcome<AuthUser>> FirebaseAuth::signInWithEmailAndPassword(QString email, QString password)
{
    const DocumentMap body { { QStringLiteral("email"), email }, { QStringLiteral("password"), password } };
    co_return co_await signIn(auth_operation::signInWithPassword, body);
}

QCoro::Task<Outcome<AuthUser>> FirebaseAuth::signInWithCustomToken(QString token)
{
    const DocumentMap body { { QStringLiteral("token"), token } };
    co_return co_await signIn(auth_operation::signInWithCustomToken, body);
}

QCoro::Task<Outcome<AuthUser>> FirebaseAuth::signInWithCredential(AuthCredential credential)
{
    const DocumentMap body { { QStringLiteral("providerId"), credential.providerId },
        { QStringLiteral("idToken"), credential.idToken },
        { QStringLiteral("accessToken"), credential.accessToken } };
    co_return co_await signIn(auth_operation::signInWithIdp, body);
}

QCoro::Task<Outcome<AuthUser>> FirebaseAuth::createUserWithEmailAndPassword(QString email, QString password)
{
    const DocumentMap body { { QStringLiteral("email"), email }, { QStringLiteral("password"), password } };
    co_return co_await signIn(auth_operation::signUp, body);
}

bool FirebaseAuth::isSignInWithEmailLink(const QString& link)
{
    const bool mode
        = link.contains(QLatin1String("mode=signIn")) || link.contains(QLatin1String("mode%3DsignIn"));
    const bool code = link.contains(QLatin1String("oobCode=")) || link.contains(QLatin1String("oobCode%3D"));
    return mode && code;
}

QString FirebaseAuth::actionCodeOf(const QString& link)
{
    // The code ends at the first "&", "#" or "%", which also covers a link encoded inside another:
    // "oobCode%3DAB12%26mode%3DsignIn" gives "AB12".
    static const QRegularExpression pattern(QStringLiteral("oobCode(?:=|%3D)([^&#%]+)"));
    const QRegularExpressionMatch match = pattern.match(link);
    return match.hasMatch() ? QUrl::fromPercentEncoding(match.captured(1).toUtf8()) : QString();
}

QCoro::Task<Outcome<AuthUser>> FirebaseAuth::signInWithEmailLink(QString email, QString link)
{
    const QString code = actionCodeOf(link);
    // Both tests are needed: "mode=signIn&oobCode=" passes the first one but holds no code. Such a
    // link is refused without a request.
    if (!isSignInWithEmailLink(link) || code.isEmpty()) {
        co_return Error(auth_error::invalidActionCode, QStringLiteral("This is not a sign-in link"));
    }
    const DocumentMap body { { QStringLiteral("email"), email }, { QStringLiteral("oobCode"), code } };
    co_return co_await signIn(auth_operation::signInWithEmailLink, body);
}

QCoro::Task<Outcome<ActionCodeInfo>> FirebaseAuth::checkActionCode(QString code)
{
    const DocumentMap request { { QStringLiteral("oobCode"), code } };
    // Goes through call() and not signIn(), so the reply is only read and the current session is
    // left alone. The two password-reset methods below work the same way.
    const Outcome<DocumentMap> reply = co_await call(auth_operation::checkActionCode, request);
    if (!reply.ok()) {
        co_return reply.error();
    }
    co_return ActionCodeInfo { textOf(reply.value(), "mode"), textOf(reply.value(), "email") };
}

QCoro::Task<Outcome<QString>> FirebaseAuth::verifyPasswordResetCode(QString code)
{
    const DocumentMap request { { QStringLiteral("oobCode"), code } };
    const Outcome<DocumentMap> reply = co_await call(auth_operation::verifyPasswordResetCode, request);
    if (!reply.ok()) {
        co_return reply.error();
    }
    co_return textOf(reply.value(), "email");
}

QCoro::Task<Outcome<void>> FirebaseAuth::confirmPasswordReset(QString code, QString newPassword)
{
    const DocumentMap request { { QStringLiteral("oobCode"), code },
        { QStringLiteral("newPassword"), newPassword } };
    const Outcome<DocumentMap> reply = co_await call(auth_operation::confirmPasswordReset, request);
    if (!reply.ok()) {
        co_return reply.error();
    }
    co_return Outcome<void>::success();
}

QCoro::Task<Outcome<void>> FirebaseAuth::signOut()
{
    if (failNextSignOut_) {
        // The exchange empties the stored error as it returns it, so the sign-out after this one
        // goes through.
        co_return *std::exchange(failNextSignOut_, std::nullopt);
    }
    // Signing out is purely local; no request is sent to the backend.
    endSession();
    co_return Outcome<void>::success();
}

QCoro::Task<Outcome<QString>> FirebaseAuth::getIdToken(bool forceRefresh)
{
    const Outcome<IdTokenResult> result = co_await getIdTokenResult(forceRefresh);
    if (!result.ok()) {
        co_return result.error();
    }
    co_return result.value().token;
}

QString FirebaseAuth::currentIdToken() const
{
    // Uses the real end of the token, without refreshMarginMs, so a token in its last five minutes
    // is still given out here although getIdTokenResult() would renew it.
    if (!session_ || ClockSource::instance().nowMs() >= session_->token.expirationMs) {
        return {};
    }
    return session_->token.token;
}

QCoro::Task<Outcome<IdTokenResult>> FirebaseAuth::getIdTokenResult(bool forceRefresh)
{
    // Must come before the renewal, since renew() reads session_ at its start without a check of
    // its own.
    if (!session_) {
        co_return Error(auth_error::noCurrentUser, QStringLiteral("Nobody is signed in"));
    }
    // With expirationMs at 1000000 and the margin of 300000, the token is fresh while the clock is
    // below 700000; at exactly 700000 it is renewed.
    const bool fresh = !session_->token.token.isEmpty()
        && ClockSource::instance().nowMs() < session_->token.expirationMs - refreshMarginMs;
    if (fresh && !forceRefresh) {
        // Copies: the task's promise moves from any non-const value handed to it.
        co_return IdTokenResult(session_->token);
    }
    co_return co_await renewing_.run([this] { return renew(); });
}

QCoro::Task<Outcome<IdTokenResult>> FirebaseAuth::renew()
{
    // Both values are taken before the first wait, because session_ can be replaced or emptied
    // while the request is under way.
    const quint64 generation = generation_;
    const QString refreshToken = session_->refreshToken;
    const DocumentMap request { { QStringLiteral("refreshToken"), refreshToken } };
    const Outcome<DocumentMap> reply = co_await call(auth_operation::token, request);
    // Tested before the reply itself, so that a refusal meant for the earlier user cannot sign out
    // the one who came after. If the renewal began at generation 3 and a sign-out raised it to 4,
    // even a good reply is dropped.
    if (generation != generation_ || !session_) {
        co_return Error(
            auth_error::noCurrentUser, QStringLiteral("The user changed while the token was renewed"));
    }
    // Only the three codes below end the session. Any other failure, such as an unreachable
    // backend, is returned with the session kept, and a later call can try again.
    if (!reply.ok()) {
        const QString code = reply.error().code();
        if (code == auth_error::userTokenExpired || code == auth_error::userDisabled
            || code == auth_error::invalidCredential) {
            // The backend no longer accepts this session: revoked, disabled or deleted.
            refusals_.add(reply.error());
            endSession();
        }
        co_return reply.error();
    }
    // The reply replaces the refresh token as well as the ID token, and adopt() saves it to the
    // file.
    const Outcome<AuthUser> adopted = adopt(reply.value());
    if (!adopted.ok()) {
        co_return adopted.error();
    }
    co_return IdTokenResult(session_->token);
}

} // namespace zentavo

#include "moc_firebase_auth.cpp"
