#pragma once

#include "cloud/action_code_info.h"
#include "cloud/auth_credential.h"
#include "cloud/auth_session_file.h"
#include "cloud/auth_user.h"
#include "cloud/id_token_result.h"
#include "foundation/document_map.h"
#include "foundation/outcome.h"
#include "foundation/single_flight.h"
#include "foundation/stream.h"
#include "foundation/stream_controller.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QUrl>

#include <memory>
#include <optional>

namespace zentavo {

class DocumentDatabase;
class HttpClient;

// The authentication client: signs in against the backend's authentication
// endpoint, keeps the session across restarts (refresh token in an owner-only
// file), hands out ID tokens and their claims, and on every change of user or
// token sets the principal of the program's store handle.
//
// Failures carry auth_error codes; a backend that cannot be reached gives
// "unavailable", never an answer.
class FirebaseAuth : public QObject {
    Q_OBJECT
public:
    // A token this close to its end is renewed before it is handed out.
    static constexpr qint64 refreshMarginMs = 5 * 60 * 1000;

    struct Settings {
        QUrl endpoint;
        // Where the session is kept; "" keeps it only in memory.
        QString sessionFile;
    };

    // database may be null; otherwise its principal follows the signed-in user.
    FirebaseAuth(HttpClient& http, Settings settings, std::shared_ptr<DocumentDatabase> database = {},
        QObject* parent = nullptr);
    ~FirebaseAuth() override;

    // The signed-in user, restored from the session file at construction.
    std::optional<AuthUser> currentUser() const;
    // The current user, delivered on a later turn of the event loop, then every
    // sign-in and sign-out.
    Stream<std::optional<AuthUser>> userChanges() const;
    // The backend's refusals of the signed-in session (revoked, disabled, deleted), each told
    // just before the user changes to none.
    Stream<Error> sessionRefusals() const { return refusals_.stream(); }
    // Every ID token the session takes (a sign-in, a renewal, the first one of a restored
    // session), on the turn it is taken.
    Stream<QString> idTokenChanges() const { return tokens_.stream(); }

    [[nodiscard]] QCoro::Task<Outcome<AuthUser>> signInWithEmailAndPassword(QString email, QString password);
    [[nodiscard]] QCoro::Task<Outcome<AuthUser>> signInWithCustomToken(QString token);
    [[nodiscard]] QCoro::Task<Outcome<AuthUser>> signInWithCredential(AuthCredential credential);
    // Creates the user and signs it in; "email-already-in-use" when the address is taken.
    [[nodiscard]] QCoro::Task<Outcome<AuthUser>> createUserWithEmailAndPassword(
        QString email, QString password);

    // True when the text holds "mode=signIn" or "mode%3DsignIn", and "oobCode=" or "oobCode%3D".
    static bool isSignInWithEmailLink(const QString& link);
    // The "oobCode" of a mailed link (also of one carried encoded inside another address).
    static QString actionCodeOf(const QString& link);
    [[nodiscard]] QCoro::Task<Outcome<AuthUser>> signInWithEmailLink(QString email, QString link);
    [[nodiscard]] QCoro::Task<Outcome<ActionCodeInfo>> checkActionCode(QString code);
    // The e-mail address a password-reset code belongs to.
    [[nodiscard]] QCoro::Task<Outcome<QString>> verifyPasswordResetCode(QString code);
    [[nodiscard]] QCoro::Task<Outcome<void>> confirmPasswordReset(QString code, QString newPassword);

    [[nodiscard]] QCoro::Task<Outcome<void>> signOut();
    // Test hook: the next signOut() fails with this error and leaves the user signed in.
    void failNextSignOut(Error error) { failNextSignOut_ = std::move(error); }

    // The current user's ID token, renewed when asked or when it is about to run out;
    // "no-current-user" when nobody is signed in. A renewal the backend refuses
    // (revoked, disabled, deleted) signs the user out.
    [[nodiscard]] QCoro::Task<Outcome<QString>> getIdToken(bool forceRefresh = false);
    [[nodiscard]] QCoro::Task<Outcome<IdTokenResult>> getIdTokenResult(bool forceRefresh = false);
    // The ID token held now, without asking for a new one: "" when nobody is signed in, before
    // the first one of a restored session and once it has run out. For callers that cannot
    // wait; each new token changes the store handle's principal.
    QString currentIdToken() const;

private:
    struct Session {
        AuthUser user;
        QString refreshToken;
        IdTokenResult token;
    };

    [[nodiscard]] QCoro::Task<Outcome<DocumentMap>> call(QString operation, DocumentMap body);
    [[nodiscard]] QCoro::Task<Outcome<AuthUser>> signIn(QString operation, DocumentMap body);
    [[nodiscard]] QCoro::Task<Outcome<IdTokenResult>> renew();
    // Takes a session reply; the user changes when its uid differs from the current one.
    [[nodiscard]] Outcome<AuthUser> adopt(const DocumentMap& reply);
    void endSession();
    void applyPrincipal();

    HttpClient& http_;
    Settings settings_;
    std::shared_ptr<DocumentDatabase> database_;
    AuthSessionFile file_;
    std::optional<Session> session_;
    StreamController<std::optional<AuthUser>> changes_;
    StreamController<Error> refusals_;
    StreamController<QString> tokens_;
    SingleFlight<Outcome<IdTokenResult>> renewing_;
    std::optional<Error> failNextSignOut_;
    // Counts sessions, so a renewal that ends after a sign-out or a new sign-in is dropped.
    quint64 generation_ = 0;
};

} // namespace zentavo
