/*
 * Signs users in and out and turns a signed-in user into the published account selection. For
 * that, handleUser reads the claims of a fresh token through readClaims, which also runs the
 * one-time network refresh, and publishes only when the claims are complete. Sign-ins made on
 * another device or in the browser arrive as documents of the "authentication" collection: one
 * side writes them with setCredentials, the other listens through subscribeToAuthentication, and
 * onHandOff picks the matching sign-in and has the document deleted. The remaining methods wrap
 * mail, onboarding and backend calls and mostly turn failures into text for the screen.
 */
#include "services/auth_service.h"

#include "cloud/auth_error_codes.h"
#include "cloud/claim_names.h"
#include "cloud/clock_delay.h"
#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "cloud/document_snapshot.h"
#include "cloud/firebase_auth.h"
#include "cloud/function_client.h"
#include "cloud/function_error_codes.h"
#include "cloud/jwt_payload.h"
#include "cloud/set_options.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/argument_error.h"
#include "foundation/clock_source.h"
#include "foundation/currency_enum.h"
#include "foundation/error_messages.h"
#include "foundation/exception.h"
#include "foundation/lang_enum.h"
#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "foundation/time_service.h"
#include "foundation/url_opener.h"
#include "foundation/validators.h"
#include "model/account.h"
#include "model/user.h"
#include "services/account_service.h"
#include "services/provider_sign_in_popup.h"
#include "services/selected_ids_source.h"
#include "services/selected_ids_writer.h"
#include "services/user_service.h"
#include "services/uuid_service.h"

#include <QDateTime>

#include <coroutine>
#include <variant>

namespace zentavo {

namespace {
const QString authServiceClassName = QStringLiteral("AuthService");
const QString kHandleUser = QStringLiteral("handleUser");
const QString kCustomToken = QStringLiteral("customToken");
const QString kIdToken = QStringLiteral("idToken");
const QString kAccessToken = QStringLiteral("accessToken");
const QString kSomethingWentWrong = QStringLiteral("Something went wrong. Error: ");
const QString kTryAgainLater = QStringLiteral("Something went wrong. Please try again later");
const QString kTokenGenerationFailed = QStringLiteral("Failed in token generation step");
// Waits before each further attempt to turn the store's network back on.
constexpr qint64 kEnableRetryMs[] = { 1000, 2000, 4000 };

QString claimKey(const char* name)
{
    return QLatin1String(name);
}

// A key that is absent and a value that is not text both read as none, so a number stored under a
// token's name is never used as a token.
std::optional<QString> authServiceTextOf(const DocumentMap& map, const QString& key)
{
    const DocumentValue* value = map.find(key);
    if (!value || !value->isText())
        return std::nullopt;
    return value->toText();
}

// An error after which the sign-in service no longer accepts this login.
bool loginRevoked(const Error& error)
{
    // auth_error::unavailable is deliberately not among these: readClaims answers that one with
    // the claims kept from an earlier read, while these codes end the session.
    return error.code() == auth_error::userDisabled || error.code() == auth_error::userTokenExpired
        || error.code() == auth_error::invalidCredential || error.code() == auth_error::noCurrentUser;
}

// The suspension moment of the claims; an unreadable one counts as the epoch.
qint64 suspendedAtMs(const DocumentValue& value)
{
    // "1700000000000" reads as that moment, with blanks around it ignored. "1.5" or "soon" does
    // not parse and gives 0, which lies before now, so handleUser treats such an account as
    // suspended.
    bool ok = false;
    const qint64 parsed = value.toString().trimmed().toLongLong(&ok);
    return ok ? parsed : 0;
}

// Whichever comes first of the operation and the time limit; the operation runs on.
template <class T> struct Deadline {
    // Shared by the waiting coroutine and the callbacks that finish it. Either value is set or
    // expired becomes true, and then wake is called.
    struct State {
        std::optional<T> value;
        bool expired = false;
        std::coroutine_handle<> waiter;
        TimerHandle timer;
        void wake()
        {
            // The handle is taken out before resuming, so a second wake finds none. Without that,
            // an answer after the time limit would resume a coroutine that has already gone on.
            if (auto waiter = std::exchange(this->waiter, {}))
                waiter.resume();
        }
    };
    State* state;
    // The operation may finish before anyone waits; the coroutine then goes straight on, since no
    // later wake would come for it.
    bool await_ready() const noexcept { return state->value.has_value() || state->expired; }
    void await_suspend(std::coroutine_handle<> handle) { state->waiter = handle; }
    // None means that the limit came first.
    std::optional<T> await_resume() const { return state->value; }
};
} // namespace

// The collection is taken from d_ and not from the parameter, which has already been moved from at
// that point.
AuthService::AuthService(Dependencies dependencies)
    : d_(std::move(dependencies))
    , authCollection_(d_.database->collection(QStringLiteral("authentication")))
{
    // A switch passed in by the caller is kept. The default holds its own copy of the database
    // handle and so does not reach back into this object.
    if (!d_.networkSwitch) {
        d_.networkSwitch = [database = d_.database](bool enabled) {
            return enabled ? database->enableNetwork() : database->disableNetwork();
        };
    }
    // Cancelled in the destructor, so the listener never outlives the service.
    refusals_ = d_.auth.sessionRefusals().listen([this](const Error& refusal) {
        d_.log.warnN(
            QStringLiteral("The sign-in was refused: ") + refusal.code(), logInfo(QStringLiteral("refused")));
        // The mark outlives this run's objects in the preferences; handleUser clears it once a
        // login has usable claims again. The empty continuation drops the result of the write.
        d_.preferences.setSignInRevoked(refusal.code()).then([](bool) {});
    });
}

// Both listeners call back into this object, so both have to end before its members are destroyed.
AuthService::~AuthService()
{
    refusals_.cancel();
    if (subscription_)
        subscription_->remove();
}

DocumentMap AuthService::logInfo(const QString& methodName) const
{
    return DocumentMap { { QStringLiteral("methodName"), methodName },
        { QStringLiteral("className"), authServiceClassName } };
}

bool AuthService::isUsableDocumentId(const QString& id)
{
    return !id.isEmpty() && !id.contains(QLatin1Char('/'));
}

// ---- Claims ----

std::optional<DocumentMap> AuthService::decodeJwtToken(const QString& token, LogService& log)
{
    const DocumentMap info { { QStringLiteral("methodName"), QStringLiteral("_decodeJwtToken") },
        { QStringLiteral("className"), authServiceClassName } };
    // A token has three parts divided by dots, so "a.b" is turned away here before any decoding.
    // Both failures give none, with different log texts.
    if (token.split(QLatin1Char('.')).size() != 3) {
        log.error(QStringLiteral("Invalid JWT token format"), info);
        return std::nullopt;
    }
    std::optional<DocumentMap> claims = jwt_payload::decode(token);
    if (!claims)
        log.error(QStringLiteral("Failed to decode JWT token: the payload is not a JSON object"), info);
    return claims;
}

// Switches the store's network off and on again for a newly signed-in user. Success lets
// refreshNetworkOnce mark the user as done; an error leaves the mark unset, so a later read of the
// claims tries again.
QCoro::Task<Outcome<void>> AuthService::performWindowsNetworkRefresh(QString uid)
{
    const DocumentMap info { { QStringLiteral("methodName"), kHandleUser } };
    d_.log.debug(
        QStringLiteral("Windows: Disabling Firestore network to refresh auth (first time for user %1)")
            .arg(uid),
        info);
    const Outcome<void> disabled = co_await d_.networkSwitch(false);
    // A failed switch-off is logged but counts as success: the refresh is skipped, the user is
    // marked as done and the sign-in goes on.
    if (!disabled.ok()) {
        d_.log.error(
            QStringLiteral("❌ Windows: Failed to disable Firestore network: ") + disabled.error().toString(),
            logInfo(kHandleUser));
        co_return Outcome<void>::success();
    }
    d_.log.debug(QStringLiteral("Windows: Re-enabling Firestore network"), info);
    Outcome<void> enabled = co_await d_.networkSwitch(true);
    // One failed attempt must not leave the store offline for the whole run.
    for (const qint64 waitMs : kEnableRetryMs) {
        // With the attempt before the loop there are at most four, the further ones after 1, 2 and
        // 4 seconds, so up to 7 seconds of waiting. The result of the last attempt is judged after
        // the loop.
        if (enabled.ok())
            break;
        co_await ClockDelay { waitMs };
        enabled = co_await d_.networkSwitch(true);
    }
    if (!enabled.ok()) {
        d_.log.fatal(
            QStringLiteral(
                "🔥 Windows: CRITICAL: Failed to re-enable Firestore network! App will appear offline: ")
            + enabled.error().toString());
        co_return enabled;
    }
    d_.log.info(
        QStringLiteral("✅ Windows: Firestore network refresh completed successfully for user ") + uid, info);
    co_return Outcome<void>::success();
}

// Runs the network refresh for a user unless that user was the last one refreshed. Only one uid is
// remembered, so signing in as A, then B, then A again refreshes three times.
QCoro::Task<Outcome<void>> AuthService::refreshNetworkOnce(QString uid)
{
    if (refreshedUid_ == uid)
        co_return Outcome<void>::success();
    // This check only decides on the log line; the call goes through networkRefresh_ either way.
    if (networkRefresh_.isPending()) {
        d_.log.debug(QStringLiteral("Windows: Network refresh already in progress, waiting..."),
            DocumentMap { { QStringLiteral("methodName"), kHandleUser } });
    }
    // Named, not built inside the awaited call: GCC 12 destroys such a temporary twice.
    const auto refresh = [this, uid]() -> QCoro::Task<Outcome<void>> {
        Outcome<void> refreshed = co_await performWindowsNetworkRefresh(uid);
        // Set only after success, so a store that could not be brought back online is tried again
        // on the next read.
        if (refreshed.ok())
            refreshedUid_ = uid;
        co_return refreshed;
    };
    co_return co_await networkRefresh_.run(refresh);
}

// Gives the claims of a freshly fetched token, the kept claims of the same user when the service
// is unavailable or the network refresh fails, or none. The flag behind revoked is only ever set
// to true, so the caller must clear it before each call.
QCoro::Task<std::optional<DocumentMap>> AuthService::readClaims(AuthUser user, bool* revoked)
{
    const DocumentMap info { { QStringLiteral("action"), QStringLiteral("getIdTokenResult") },
        { QStringLiteral("methodName"), kHandleUser },
        { QStringLiteral("className"), authServiceClassName } };
    // True asks for a new token instead of the cached one, so claims the backend has changed since
    // the last token was issued are seen.
    const Outcome<IdTokenResult> token = co_await d_.auth.getIdTokenResult(true);
    if (!token.ok()) {
        d_.log.error(QStringLiteral("FirebaseAuthException: ") + token.error().toString(), info);
        // Being offline is no reason to lock the user out: the claims kept from the last good read
        // are used, and there are none if this user never had one.
        if (token.error().code() == auth_error::unavailable)
            co_return d_.preferences.getLastUserClaims(user.uid);
        if (loginRevoked(token.error())) {
            *revoked = true;
            // The kept claims go too; otherwise a later start without a connection would let the
            // revoked login in through the fallback above. The lookup names the user because the
            // removal does not.
            if (d_.preferences.getLastUserClaims(user.uid))
                (void)co_await d_.preferences.removeUserClaims();
        }
        co_return std::nullopt;
    }
    // Claims that cannot be decoded do not stop here: the network refresh still runs, and none is
    // returned at the end without touching the kept ones.
    const std::optional<DocumentMap> claims = decodeJwtToken(token.value().token, d_.log);
    const Outcome<void> refreshed = co_await refreshNetworkOnce(user.uid);
    if (!refreshed.ok()) {
        d_.log.error(QStringLiteral("Exception: ") + refreshed.error().toString(), info);
        co_return d_.preferences.getLastUserClaims(user.uid);
    }
    if (claims) {
        // What is stored here is what the two fallbacks above give back later. It is bound to the
        // uid, so another user on the same machine does not get these claims.
        const DocumentMap kept = *claims;
        (void)co_await d_.preferences.setLastUserClaims(user.uid, kept);
    }
    co_return claims;
}

// Gives the user back when the claims allow going on, with the selection published, and none
// otherwise. The number of reads depends on deep: were maxClaimReads 3, a start at 0 would read
// four times and a start at 3 once.
QCoro::Task<std::optional<AuthUser>> AuthService::handleUser(std::optional<AuthUser> user, int deep)
{
    if (!user) {
        d_.log.error(QStringLiteral("The user is null"), logInfo(kHandleUser));
        co_return std::nullopt;
    }
    // A copy held by the coroutine, so the user stays the same over all the reads and waits below.
    const AuthUser current = *user;
    // Reads again until the claims are usable; a loop, not a recursive call awaited with a
    // temporary copy of the user (GCC 12 destroys such temporaries twice).
    for (int read = deep;; ++read) {
        try {
            // Fresh for each round, because readClaims never sets it back to false.
            bool revoked = false;
            const std::optional<DocumentMap> claims = co_await readClaims(current, &revoked);
            if (revoked) {
                // A disabled or revoked login must not go on with what it was allowed before.
                (void)co_await d_.auth.signOut();
                co_return std::nullopt;
            }
            // Missing claims become an empty map. It has no suspension and no email, so the code
            // below clears the suspended account and falls through to another read.
            const DocumentMap known = claims.value_or(DocumentMap {});
            const DocumentValue accountId = known.value(claimKey(ClaimNames::accountId));
            // The suspension counts once its moment has passed. A moment still in the future lets
            // the user in, and a map without the claim skips the check.
            if (const DocumentValue* suspended = known.find(claimKey(ClaimNames::suspended));
                suspended && suspendedAtMs(*suspended) < d_.time.now().toMillisecondsSinceEpoch()) {
                // Published so that the suspended account can be named even though no account gets
                // selected; none when the claims do not name one.
                d_.writer.publishSuspendedAccountId(
                    accountId.isNull() ? std::nullopt : std::optional<QString>(accountId.toString()));
                d_.log.error(QStringLiteral("Account suspended"), logInfo(kHandleUser));
                co_return std::nullopt;
            }
            // Takes back a suspension published by an earlier round or login, even when the
            // remaining claims turn out to be incomplete.
            d_.writer.publishSuspendedAccountId(std::nullopt);
            // Both claims are needed before anything is selected. A new account's token can lack
            // them until the backend has filled them in, which is what the repeated reads wait
            // for.
            if (known.contains(claimKey(ClaimNames::email))
                && known.contains(claimKey(ClaimNames::accountId))) {
                const DocumentValue role = known.value(claimKey(ClaimNames::role));
                // A usable login ends the refusal that the listener in the constructor may have
                // recorded.
                if (d_.preferences.getSignInRevoked())
                    (void)co_await d_.preferences.setSignInRevoked(std::nullopt);
                d_.writer.publishAuthUid(user->uid);
                d_.writer.publishAccountId(accountId.toString());
                d_.writer.publishLoggedAccountId(accountId.toString());
                // Published on every login, false included, so the right of an earlier user does
                // not carry over. A role that is not text never counts.
                d_.writer.publishIsSuperAdmin(
                    role.isText() && role.toText() == claimKey(ClaimNames::superAdminRole));
                co_return user;
            }
            // The claim names only: the values hold the address and ids, and the log is uploaded.
            d_.log.error(QStringLiteral("Claim is not ready ") + known.keys().join(QStringLiteral(", ")),
                logInfo(kHandleUser));
            // Checked after the read, so even a start above the limit reads once.
            if (read >= maxClaimReads)
                co_return std::nullopt;
        } catch (const std::exception& e) {
            // An exception ends the attempts at once; only incomplete claims are worth another
            // round.
            d_.log.error(QStringLiteral("Exception: ") + QString::fromUtf8(e.what()), logInfo(kHandleUser));
            co_return std::nullopt;
        }
        co_await ClockDelay { claimRetryMs };
    }
}

// Reports through the callback whether there is a usable login. The returned subscription is the
// caller's to cancel, and its listener uses this service.
StreamSubscription AuthService::autologin(std::function<void(bool)> callback)
{
    // Shared with the listener, which may run many times. The flag is set before handleUser
    // starts, so a further user event during its reads cannot start a second run, and it stays set
    // for the life of the subscription. Events without a user are still reported each time.
    auto handled = std::make_shared<bool>(false);
    return d_.auth.userChanges().listen([this, handled, callback](const std::optional<AuthUser>& user) {
        if (!user) {
            callback(false);
            return;
        }
        if (*handled)
            return;
        *handled = true;
        handleUser(user).then(
            [callback](const std::optional<AuthUser>& usable) { callback(usable.has_value()); });
    });
}

// Gives the text to show, or none when the service accepted the password. The checks run from
// cheap to costly: an empty address, an empty password, a malformed address, and only then the
// request. No account is selected here; that is left to handleUser.
QCoro::Task<std::optional<QString>> AuthService::generalLogin(QString email, QString password)
{
    if (email.isEmpty())
        co_return LocKey(QStringLiteral("app_constants"), QStringLiteral("error_message_email_empty")).text();
    if (password.isEmpty())
        co_return ErrorMessages::PASSWORD();
    if (std::optional<QString> invalid = Validators::emailValidator(
            email, LocKey(QStringLiteral("app_constants"), QStringLiteral("error_message_email")).text()))
        co_return invalid;
    const Outcome<AuthUser> signedIn = co_await d_.auth.signInWithEmailAndPassword(email, password);
    if (signedIn.ok())
        co_return std::nullopt;
    co_return signedIn.error().message();
}

// ---- Hand-offs ----

QCoro::Task<void> AuthService::subscribeToAuthentication(
    QString id, AuthenticationCallback callback, bool autoCancel)
{
    // Only one hand-off is listened to at a time. The old listener goes before the id is checked,
    // so a call with an unusable id also ends the previous wait.
    if (subscription_) {
        subscription_->remove();
        subscription_.reset();
    }
    if (!isUsableDocumentId(id)) {
        d_.log.error(invalidDocumentIdText, logInfo(QStringLiteral("subscribeToAuthentication")));
        if (callback)
            callback(std::nullopt, invalidDocumentIdText);
        co_return;
    }
    // The method returns as soon as the listener is set; answers come later through the callback.
    // The listener keeps its own copies of the id and the callback.
    subscription_ = authCollection_.doc(id).snapshots(
        [this, id, callback, autoCancel](
            const DocumentSnapshot& snapshot) { onHandOff(id, snapshot, callback, autoCancel); },
        [this, callback](const Error& error) {
            if (callback)
                callback(std::nullopt, error.toString());
            d_.log.error(error.toString(), logInfo(QStringLiteral("subscribeToAuthentication")));
        });
    co_return;
}

// Handles one state of the hand-off document: ignores it, reports it, or starts the sign-in whose
// token it holds. It runs again for each change while the listener lives.
void AuthService::onHandOff(const QString& id, const DocumentSnapshot& snapshot,
    const AuthenticationCallback& callback, bool autoCancel)
{
    // The document does not exist until the other side writes it, and it vanishes again once
    // removeAuthCredential has deleted it; neither is an error.
    if (!snapshot.exists())
        return;
    const DocumentMap& data = snapshot.data();
    std::optional<Authentication> record;
    try {
        record = Authentication::fromDocumentSnapshot(data);
    } catch (const Exception& e) {
        // The reason is reported and the listener stays, so a corrected record can still arrive.
        d_.log.error(e.message(), logInfo(QStringLiteral("subscribeToAuthentication")));
        if (callback)
            callback(std::nullopt, e.message());
        return;
    }
    // A hand-off past its time is never acted on; it only still holds a token.
    if (const auto& ttl = record->fields().ttl;
        ttl && ttl->toMillisecondsSinceEpoch() <= d_.time.now().toMillisecondsSinceEpoch()) {
        // A record whose time equals now is already too old. It is deleted without telling the
        // callback, and the listener stays on for a new one.
        d_.log.error(QStringLiteral("Expired sign-in hand-off ignored"),
            logInfo(QStringLiteral("subscribeToAuthentication")));
        removeAuthCredential(id);
        return;
    }
    // The caller sees the record before any sign-in starts, and also sees records that hold no
    // token yet.
    if (callback)
        callback(record, std::nullopt);
    // A field counts once it holds a token: the record a pairing code starts as carries them
    // empty while it waits for the phone.
    const auto holdsToken = [&data](const QString& key) {
        const std::optional<QString> token = authServiceTextOf(data, key);
        return token && !token->isEmpty();
    };
    // The sign-ins are started and not awaited. They take the id and the data by value, because
    // they go on after this snapshot is gone.
    if (holdsToken(kIdToken) || holdsToken(kAccessToken))
        (void)signInWithCredential(id, data);
    if (holdsToken(kCustomToken))
        (void)signInWithCustomToken(id, data);
    // The first readable record that has not expired ends the listening, with or without a token.
    // A pairing record that starts out empty therefore needs autoCancel off, or the token written
    // later would go unseen. The subscription is tested as well because the callback may already
    // have cancelled it.
    if (autoCancel && subscription_) {
        subscription_->remove();
        subscription_.reset();
    }
}

// Without a uuid only the listening ends. With one, the document is deleted too, so an abandoned
// sign-in leaves no record behind.
void AuthService::cancelAuthenticationSubscription(std::optional<QString> uuid)
{
    if (uuid)
        removeAuthCredential(*uuid);
    if (subscription_) {
        subscription_->remove();
        subscription_.reset();
    }
}

// The writing side of a hand-off, shared by the device linking and the browser sign-ins. A failed
// write is logged here and also returned.
QCoro::Task<Outcome<void>> AuthService::setCredentials(QString id, Authentication record)
{
    if (!isUsableDocumentId(id))
        co_return Error(QStringLiteral("invalid-argument"), invalidDocumentIdText);
    DocumentReference document = authCollection_.doc(id);
    const DocumentMap form = record.forRequest(d_.time.now());
    // Merged, so fields the document already has and the form does not name stay as they are.
    const Outcome<void> written = co_await document.set(form, SetOptions::Merge);
    if (!written.ok())
        d_.log.error(written.error().toString(), logInfo(QStringLiteral("setCredentials")));
    co_return written;
}

QCoro::Task<Outcome<std::optional<DocumentMap>>> AuthService::readAuthentication(QString id)
{
    if (!isUsableDocumentId(id))
        co_return Error(QStringLiteral("invalid-argument"), invalidDocumentIdText);
    const Outcome<DocumentSnapshot> read = co_await authCollection_.doc(id).get();
    if (!read.ok()) {
        d_.log.error(read.error().toString(), logInfo(QStringLiteral("readAuthentication")));
        co_return read.error();
    }
    // A missing document and an empty one are both a success without a map; an error is kept for
    // an unusable id or a failed read.
    if (!read.value().exists() || read.value().data().isEmpty())
        co_return std::optional<DocumentMap>();
    co_return std::optional<DocumentMap>(read.value().data());
}

// Deletes the hand-off without making the caller wait; a failure is only logged. An unusable id is
// ignored, since it cannot name a document.
void AuthService::removeAuthCredential(const QString& id)
{
    if (!isUsableDocumentId(id))
        return;
    qInfo("User was logged in");
    // The continuation takes the log and the finished info instead of this, because the deletion
    // may complete after the service is gone.
    LogService* log = &d_.log;
    const DocumentMap info = logInfo(QStringLiteral("removeAuthCredential"));
    authCollection_.doc(id).remove().then([log, info](const Outcome<void>& removed) {
        if (!removed.ok())
            log->error(removed.error().toString(), info);
    });
}

// Signs in with the provider tokens of a hand-off. One of the two is enough for onHandOff to come
// here, so the other may be missing and is passed as an empty string.
QCoro::Task<void> AuthService::signInWithCredential(QString id, DocumentMap data)
{
    const AuthCredential credential
        = AuthCredential::google(authServiceTextOf(data, kIdToken).value_or(QString()),
            authServiceTextOf(data, kAccessToken).value_or(QString()));
    const Outcome<AuthUser> signedIn = co_await d_.auth.signInWithCredential(credential);
    if (!signedIn.ok())
        d_.log.error(signedIn.error().toString(), logInfo(QStringLiteral("signInWithCredential")));
    // Success or not, the token must not stay in the store.
    removeAuthCredential(id);
}

// Signs in with a token made by the backend, as written by qrCodeLogin and
// appleDesktopSignInFinish. Only this path starts the timed web session, and only when the sign-in
// succeeded.
QCoro::Task<void> AuthService::signInWithCustomToken(QString id, DocumentMap data)
{
    const QString token = authServiceTextOf(data, kCustomToken).value_or(QString());
    const Outcome<AuthUser> signedIn = co_await d_.auth.signInWithCustomToken(token);
    if (!signedIn.ok())
        d_.log.error(signedIn.error().toString(), logInfo(QStringLiteral("signInWithCustomToken")));
    else
        setWebSession();
    // Reached after success and failure alike, so the token does not stay in the store.
    removeAuthCredential(id);
}

QCoro::Task<Outcome<void>> AuthService::signInWithEmailLink(QString id, QString email, DocumentMap data)
{
    const QString link = authServiceTextOf(data, QStringLiteral("href")).value_or(QString());
    const Outcome<AuthUser> signedIn = co_await d_.auth.signInWithEmailLink(email, link);
    if (!signedIn.ok()) {
        d_.log.error(signedIn.error().toString(), logInfo(QStringLiteral("signInWithEmailLink")));
        co_return signedIn.error();
    }
    // Only a successful sign-in deletes the document here; after a failure it stays, and the error
    // goes to the caller.
    removeAuthCredential(id);
    co_return Outcome<void>::success();
}

// Stores an end time for the session and keeps moving it ahead for as long as the program runs.
void AuthService::setWebSession()
{
    // An earlier timer is dropped first, so two sign-ins in a row do not leave two timers renewing
    // the same value.
    webSessionTimer_.reset();
    const auto store = [this] {
        d_.preferences.setWebSessionExpTime(
            QDateTime::fromMSecsSinceEpoch(d_.time.now().toMillisecondsSinceEpoch() + webSessionMs));
    };
    store();
    webSessionTimer_ = ClockSource::periodic(webSessionMs, nullptr, [this, store] {
        // A cleared end time means the session was ended elsewhere. The timer then stops itself;
        // storing again would bring the session back.
        if (!d_.preferences.getWebSessionExpTime()) {
            webSessionTimer_->cancel();
            return;
        }
        store();
    });
}

// Starts a sign-in that the user completes in the browser. The listener is set before the page
// opens, so it is already waiting when the page writes its answer.
QCoro::Task<void> AuthService::desktopSignInStart(QString id, QString route, AuthenticationCallback callback)
{
    co_await subscribeToAuthentication(id, callback, true);
    // subscribeToAuthentication has already told the callback about an unusable id but returns
    // nothing, so the id is checked again to keep the browser closed.
    if (!isUsableDocumentId(id))
        co_return;
    // The id "abc" with the route "desktop_google_login" gives the base address followed by
    // "/#/desktop_google_login?uuid=abc".
    const QUrl page(
        AppSharedPreferences::baseUrl() + QStringLiteral("/#/") + route + QStringLiteral("?uuid=") + id);
    if (!co_await d_.urls.openUrl(page))
        d_.log.error(QStringLiteral("The browser could not be opened"), logInfo(route));
}

QCoro::Task<void> AuthService::googleDesktopSignInStart(QString id, AuthenticationCallback callback)
{
    // This is not a coroutine, so the exception leaves the call itself and not the awaited task.
    // An id with a slash passes here and is reported through the callback instead.
    if (id.isEmpty())
        throw ArgumentError(
            QStringLiteral("uuid"), QStringLiteral("UUID is required for Google desktop sign in"));
    return desktopSignInStart(std::move(id), QStringLiteral("desktop_google_login"), std::move(callback));
}

QCoro::Task<void> AuthService::appleDesktopSignInStart(QString id, AuthenticationCallback callback)
{
    if (id.isEmpty())
        throw ArgumentError(
            QStringLiteral("uuid"), QStringLiteral("UUID is required for Apple desktop sign in"));
    // Differs from the Google start in the route alone; listening and opening the page are shared.
    return desktopSignInStart(std::move(id), QStringLiteral("desktop_apple_login"), std::move(callback));
}

QCoro::Task<Outcome<QString>> AuthService::getResetEmail(QString code)
{
    return d_.auth.verifyPasswordResetCode(std::move(code));
}

QCoro::Task<Outcome<bool>> AuthService::resetPassword(QString newPassword, QString code)
{
    // The two texts change places: this method takes the password first, the call takes the code
    // first. Both are strings, so a mix-up would still compile.
    const Outcome<void> confirmed = co_await d_.auth.confirmPasswordReset(code, newPassword);
    if (!confirmed.ok())
        co_return confirmed.error();
    // A success is always true; a failure arrives as an error and never as false.
    co_return true;
}

QCoro::Task<Outcome<void>> AuthService::reactivateAccount(QString accountId)
{
    // A null takes the suspension off the account record. handleUser does not look at this field
    // but at the claim in the token.
    return d_.accounts.update(accountId, DocumentMap { { QStringLiteral("suspendedAt"), nullptr } });
}

// Gives the onboarding record to continue with, or none when no onboarding is due. A stored record
// wins, so a user who left halfway goes on where they stopped; otherwise one is made from the
// user's name and address.
QCoro::Task<std::optional<OnboardingEntity>> AuthService::isOnBoardRequiredNew(Account account, User user)
{
    if (!account.autoGenerated())
        co_return std::nullopt;
    const DocumentMap info = logInfo(QStringLiteral("isOnBoardRequiredNew"));
    bool unreadable = false;
    try {
        if (const std::optional<DocumentMap> stored = co_await d_.preferences.getOnboard())
            co_return OnboardingEntity::fromJson(*stored);
    } catch (const Exception& e) {
        // A stored record that no longer reads would stop every start here: start afresh.
        d_.log.error(QStringLiteral("Unreadable onboarding record removed: ") + e.message(), info);
        // The language does not allow co_await inside a catch block, so the handler only sets the
        // flag and the removal follows below.
        unreadable = true;
    }
    if (unreadable)
        co_await d_.preferences.cleanOnboard();
    // "A B C" gives the nickname "A" and the family name "C"; the middle part is dropped. A single
    // word gives no family name. Splitting an empty name still yields one empty word, so first is
    // valid and the default name steps in.
    const QStringList words = user.name().split(QLatin1Char(' '));
    QString nickname = words.first();
    if (nickname.isEmpty())
        nickname = LocKey(QStringLiteral("global"), QStringLiteral("default_user_name")).text();
    const std::optional<QString> familyName
        = words.size() >= 2 ? std::optional<QString>(words.last()) : std::nullopt;
    const OnboardingEntity record(nickname, familyName, user.email(), false);
    const DocumentMap form = record.toJson();
    (void)co_await d_.preferences.setOnboard(form);
    // The record is read back instead of being returned directly, so the caller gets what was
    // really stored; if nothing can be read, the answer is none.
    try {
        if (const std::optional<DocumentMap> stored = co_await d_.preferences.getOnboard())
            co_return OnboardingEntity::fromJson(*stored);
    } catch (const Exception& e) {
        d_.log.error(e.message(), info);
    }
    co_return std::nullopt;
}

// ---- Backend functions ----

QCoro::Task<Outcome<std::optional<QString>>> AuthService::createCustomToken(QString idToken)
{
    return d_.functions.createCustomTokenNew(std::move(idToken));
}

// Signs another device in with this device's login: the backend turns the ID token into a custom
// token, which is written to the hand-off named by the code, where the other device is listening.
// Gives none when the hand-off is written and a text for the screen otherwise.
QCoro::Task<std::optional<QString>> AuthService::qrCodeLogin(QString code, Authentication record)
{
    // Every refusal is logged with its reason: the screen shows only the short text.
    const DocumentMap info = logInfo(QStringLiteral("qrCodeLogin"));
    // Adds the details of a refusal to the common info; a detail with the same key is handed to
    // insert after the common one.
    const auto failed = [this, &info](const QString& why, const DocumentMap& details = {}) {
        DocumentMap extra = info;
        for (const auto& [key, value] : details)
            extra.insert(key, value);
        d_.log.error(QStringLiteral("Linking a device failed: ") + why, extra);
    };
    if (!isUsableDocumentId(code)) {
        failed(QStringLiteral("the code cannot name a hand-off"));
        co_return invalidDocumentIdText;
    }
    std::optional<QString> customToken;
    // A token the backend no longer takes (its hour ran out on the way, or the sign-in was
    // renewed meanwhile) is renewed once and tried again.
    for (int attempt = 0; attempt < 2 && !customToken; ++attempt) {
        // The first round uses the token at hand, the second forces a new one.
        const bool renew = attempt > 0;
        const Outcome<QString> idToken = co_await d_.auth.getIdToken(renew);
        if (!idToken.ok() || idToken.value().isEmpty()) {
            failed(renew ? QStringLiteral("the sign-in could not be renewed")
                         : QStringLiteral("nobody is signed in here"),
                DocumentMap { { QStringLiteral("reason"),
                    idToken.ok() ? QStringLiteral("empty ID token") : idToken.error().toString() } });
            co_return kTokenGenerationFailed;
        }
        const Outcome<HttpReply> reply = co_await d_.functions.createCustomTokenReply(idToken.value());
        if (!reply.ok()) {
            failed(QStringLiteral("the backend cannot be reached"),
                DocumentMap { { QStringLiteral("reason"), reply.error().toString() } });
            co_return reply.error().toString();
        }
        const HttpReply& answer = reply.value();
        // A reply of 200 with an empty body is not a token and takes the failure path below.
        if (answer.status == 200 && !answer.body.isEmpty()) {
            customToken = answer.text();
            break;
        }
        // Without a token the desktop would wait for ever on a record that cannot sign it in.
        const bool refusedToken = answer.status == 401 && !renew;
        if (!refusedToken) {
            failed(QStringLiteral("the backend made no sign-in token"),
                DocumentMap { { QStringLiteral("status"), qint64(answer.status) },
                    { QStringLiteral("reason"), answer.text().left(200) } });
            co_return kTokenGenerationFailed;
        }
        d_.log.warnN(
            QStringLiteral("Linking a device: the backend refused this sign-in's token, renewing it"),
            DocumentMap { { QStringLiteral("reason"), answer.text().left(200) } });
    }
    if (!customToken)
        co_return kTokenGenerationFailed;
    // The record goes out with the account selected on this device at the moment of writing, not
    // at the start of the call.
    const Authentication withToken
        = record.copyWith({ .customToken = *customToken, .accountId = d_.ids.accountId().currentValue() });
    const Outcome<void> written = co_await setCredentials(code, withToken);
    if (!written.ok()) {
        failed(QStringLiteral("the hand-off could not be written"),
            DocumentMap { { QStringLiteral("reason"), written.error().toString() } });
        co_return written.error().toString();
    }
    d_.log.info(QStringLiteral("Linking a device: its sign-in was handed over"),
        DocumentMap { { QStringLiteral("deviceName"), record.fields().deviceName.value_or(QString()) } });
    co_return std::nullopt;
}

// Opens the provider's popup and gives its result, or the failure as text; callers tell them apart
// by the type held. The id is checked before the popup opens, so the user does not sign in for a
// hand-off that cannot be written.
QCoro::Task<std::variant<ProviderSignInPopup::Result, QString>> AuthService::popupSignIn(
    QString id, QString provider, QStringList scopes, QString methodName)
{
    if (!isUsableDocumentId(id))
        co_return invalidDocumentIdText;
    const DocumentMap info = logInfo(methodName);
    if (!d_.popup) {
        d_.log.error(noPopupText, info);
        co_return noPopupText;
    }
    const Outcome<ProviderSignInPopup::Result> signedIn = co_await d_.popup->signIn(provider, scopes);
    if (!signedIn.ok()) {
        d_.log.error(signedIn.error().toString(), info);
        co_return signedIn.error().toString();
    }
    co_return signedIn.value();
}

// Ends the browser's own session, which the popup opened merely to obtain tokens. None means
// success; a text makes both callers stop before they write the hand-off.
QCoro::Task<std::optional<QString>> AuthService::webSignOut(QString methodName)
{
    const Outcome<void> signedOut = co_await d_.auth.signOut();
    if (signedOut.ok())
        co_return std::nullopt;
    d_.log.error(signedOut.error().toString(), logInfo(methodName));
    co_return signedOut.error().toString();
}

// The browser half of the Google sign-in: it takes the provider's access token from the popup,
// signs the browser out and leaves the token in the hand-off. The desktop's onHandOff then signs
// in with it through signInWithCredential.
QCoro::Task<std::optional<QString>> AuthService::googleWebSignIn(QString id)
{
    const QString methodName = QStringLiteral("googleWebSignIn");
    const QStringList scopes { QStringLiteral("email"), QStringLiteral("profile") };
    const auto signedIn = co_await popupSignIn(id, ProviderSignInPopup::google, scopes, methodName);
    if (const QString* failure = std::get_if<QString>(&signedIn))
        co_return *failure;
    const std::optional<QString> accessToken = std::get<ProviderSignInPopup::Result>(signedIn).accessToken;
    if (!accessToken || accessToken->isEmpty())
        co_return QStringLiteral("Unable to login. Error: accessToken is empty");
    if (const std::optional<QString> failure = co_await webSignOut(methodName))
        co_return failure;
    const Authentication record(Authentication::Fields { .accessToken = *accessToken });
    const Outcome<void> written = co_await setCredentials(id, record);
    if (!written.ok())
        co_return written.error().toString();
    co_return std::nullopt;
}

// The browser half of the Apple sign-in. It cannot hand over the provider's token as the Google
// half does, because signInWithCredential builds Google credentials only. The backend therefore
// exchanges the ID token for a custom token, and the desktop takes the signInWithCustomToken path.
QCoro::Task<std::optional<QString>> AuthService::appleDesktopSignInFinish(QString id)
{
    const QString methodName = QStringLiteral("appleDesktopSignInFinish");
    const QStringList scopes { QStringLiteral("email"), QStringLiteral("name") };
    const auto signedIn = co_await popupSignIn(id, ProviderSignInPopup::apple, scopes, methodName);
    if (const QString* failure = std::get_if<QString>(&signedIn))
        co_return *failure;
    const std::optional<QString> idToken = std::get<ProviderSignInPopup::Result>(signedIn).idToken;
    // The browser is signed out before the token is checked, so its session ends even when the
    // popup gave no ID token.
    if (const std::optional<QString> failure = co_await webSignOut(methodName))
        co_return failure;
    if (!idToken || idToken->isEmpty())
        co_return QStringLiteral("Unable to login. Error: idToken is null");
    const QString token = *idToken;
    const Outcome<std::optional<QString>> customToken = co_await createCustomToken(token);
    if (!customToken.ok())
        co_return customToken.error().toString();
    // Without a token the desktop would wait for ever on a record that cannot sign it in.
    if (!customToken.value() || customToken.value()->isEmpty())
        co_return kTokenGenerationFailed;
    const Authentication record(Authentication::Fields { .customToken = *customToken.value() });
    const Outcome<void> written = co_await setCredentials(id, record);
    if (!written.ok())
        co_return written.error().toString();
    co_return std::nullopt;
}

// The common end of the mail methods. The call arrives already started and is only awaited here.
// The answer is the backend's own text or none; a failure is logged under the caller's method name
// and returned as text.
QCoro::Task<std::optional<QString>> AuthService::sendMail(
    QCoro::Task<Outcome<std::optional<QString>>> call, QString methodName)
{
    const Outcome<std::optional<QString>> sent = co_await std::move(call);
    if (!sent.ok()) {
        d_.log.error(sent.error().toString(), logInfo(methodName));
        co_return kSomethingWentWrong + sent.error().toString();
    }
    co_return sent.value();
}

QCoro::Task<std::optional<QString>> AuthService::tryToSendConfirmationEmailLink(
    QString email, QString accountId, QString id, QString userId)
{
    if (!isUsableDocumentId(id))
        co_return invalidDocumentIdText;
    // The address is checked before anything is written, so a refused one leaves no document
    // behind.
    const UserService::EmailUse use = co_await d_.users.isEmailAlreadyUsed(email, userId);
    if (use == UserService::EmailUse::used)
        co_return ErrorMessages::EMAIL_ALREADY_USE();
    // An address the backend could not check is not mailed as if it were free.
    if (use == UserService::EmailUse::unknown)
        co_return kTryAgainLater;
    const DocumentMap document { { QStringLiteral("email"), email } };
    DocumentReference reference = authCollection_.doc(id);
    // Replaces the whole document, unlike the merge in setCredentials, so nothing from an earlier
    // use of the id remains. It is written before the mail goes out, so it exists by the time the
    // link is opened.
    const Outcome<void> written = co_await reference.set(document);
    if (!written.ok()) {
        d_.log.error(written.error().toString(), logInfo(QStringLiteral("tryToSendConfirmationEmailLink")));
        co_return kSomethingWentWrong + written.error().toString();
    }
    // The id "abc" gives "/confirm_email_route?uuid=abc&inner_verify=true".
    const QString path
        = QStringLiteral("/confirm_email_route?uuid=") + id + QStringLiteral("&inner_verify=true");
    const Outcome<std::optional<QString>> sent = co_await d_.functions.sendSignInLink(email, accountId, path);
    if (!sent.ok())
        co_return kSomethingWentWrong + sent.error().toString();
    co_return sent.value();
}

QCoro::Task<std::optional<QString>> AuthService::sendRecoveryEmail(QString email)
{
    return sendMail(d_.functions.sendResetPassword(std::move(email)), QStringLiteral("sendRecoveryEmail"));
}

QCoro::Task<std::optional<QString>> AuthService::sendWelcomeSetPasswordEmail(QString email)
{
    return sendMail(
        d_.functions.sendWelcomeSetPassword(std::move(email)), QStringLiteral("sendWelcomeSetPasswordEmail"));
}

QCoro::Task<std::optional<QString>> AuthService::sendPinVerificationCode(
    QString email, QString accountId, QString verificationCode)
{
    return sendMail(d_.functions.sendPinVerificationCode(
                        std::move(email), std::move(accountId), std::move(verificationCode)),
        QStringLiteral("sendPinVerificationCode"));
}

// Creates a login with a generated password, which is neither returned nor kept here. None means
// success; otherwise the pair holds an error code and its message, with "timeout" as the code when
// the limit came first.
QCoro::Task<std::optional<std::pair<QString, QString>>> AuthService::createOnboardingAccount(QString email)
{
    using Result = Outcome<AuthUser>;
    // Owned jointly by this coroutine and the two callbacks. An answer that arrives after the
    // coroutine has ended still finds the state alive.
    auto state = std::make_shared<typename Deadline<Result>::State>();
    // The limit runs from the start of the call, ahead of the request's own time limit.
    state->timer = ClockSource::singleShot(accountCreationLimitMs, nullptr, [state] {
        state->expired = true;
        state->wake();
    });
    d_.auth.createUserWithEmailAndPassword(email, d_.uuids.generatePassword()).then([state](Result created) {
        // An answer after the limit is dropped. The request itself is not cancelled, so the login
        // may still come into being although the caller was told of a timeout.
        if (!state->expired)
            state->value.emplace(std::move(created));
        state->wake();
    });
    const std::optional<Result> created = co_await Deadline<Result> { state.get() };
    // Once there is an answer the limit no longer matters; after a timeout the timer has already
    // fired.
    state->timer.cancel();
    if (!created)
        co_return std::pair { QStringLiteral("timeout"),
            QStringLiteral("Timeout exception, please check internet connection") };
    if (created->ok())
        co_return std::nullopt;
    co_return std::pair { created->error().code(), created->error().message() };
}

QCoro::Task<std::optional<QString>> AuthService::applyOnBoardDataNew(
    OnboardingEntity record, QString accountId, QString regionCode)
{
    // The record's own fields are joined by the language, the currency of the region and the
    // program version before they are sent.
    DocumentMap data = record.toJson();
    data.insert(QStringLiteral("lang"), code(d_.preferences.getSelectedLanguage()));
    data.insert(QStringLiteral("currency"), valueName(fromCountryCode(regionCode)));
    // Keeps the part before the first " + ": "2.1.0 + 45" becomes "2.1.0", and a version without
    // that separator is sent whole.
    data.insert(
        QStringLiteral("appVersion"), d_.preferences.appVersion().section(QStringLiteral(" + "), 0, 0));
    const Outcome<std::optional<QString>> applied
        = co_await d_.functions.applyOnBoardDataNew(accountId, data);
    if (!applied.ok()) {
        d_.log.error(applied.error().toString(), logInfo(QStringLiteral("applyOnBoardDataNew")));
        // An error with the status code is shown as the general text to try again later; other
        // errors keep their own text. The log entry above has the full error in both cases.
        co_return applied.error().code() == function_error::status ? kTryAgainLater
                                                                   : applied.error().toString();
    }
    co_return applied.value();
}

} // namespace zentavo
