#pragma once

#include "cloud/auth_user.h"
#include "cloud/collection_reference.h"
#include "cloud/listener_registration.h"
#include "foundation/document_map.h"
#include "foundation/outcome.h"
#include "foundation/single_flight.h"
#include "foundation/stream_subscription.h"
#include "foundation/timer_handle.h"
#include "model/authentication.h"
#include "model/onboarding_entity.h"
#include "services/provider_sign_in_popup.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <variant>

namespace zentavo {

class Account;
class AccountService;
class AppSharedPreferences;
class DocumentDatabase;
class FirebaseAuth;
class FunctionClient;
class LogService;
class SelectedIdsSource;
class SelectedIdsWriter;
class TimeService;
class UrlOpener;
class User;
class UUIDService;
class UserService;

// The program's one gateway to sign-in: turns a signed-in user into the account id and the
// super-admin flag from the token's claims, stops at a suspended account, keeps the last good
// claims for starts without the sign-in service, and runs the desktop side of the sign-in
// hand-offs (documents in "authentication" that another device fills with a token). It also
// calls the backend for custom tokens, mails, new accounts and the onboarding answers.
//
// Lives as long as the program: its subscriptions and timers refer to it.
class AuthService {
public:
    struct Dependencies {
        std::shared_ptr<DocumentDatabase> database;
        FirebaseAuth& auth;
        SelectedIdsSource& ids;
        SelectedIdsWriter& writer;
        LogService& log;
        TimeService& time;
        AppSharedPreferences& preferences;
        UUIDService& uuids;
        UrlOpener& urls;
        FunctionClient& functions;
        UserService& users;
        AccountService& accounts;
        // Turns the store's network off (false) or on (true); by default the database's own.
        std::function<QCoro::Task<Outcome<void>>(bool enabled)> networkSwitch {};
        // The web application's provider pop-up; the desktop program has none.
        ProviderSignInPopup* popup = nullptr;
    };

    // One of the two is given: the record read from the hand-off document, or an error text.
    using AuthenticationCallback
        = std::function<void(std::optional<Authentication> authentication, std::optional<QString> error)>;

    static constexpr int maxClaimReads = 11;
    static constexpr qint64 claimRetryMs = 2000;
    static constexpr qint64 webSessionMs = 60'000;
    static constexpr qint64 accountCreationLimitMs = 30'000;

    explicit AuthService(Dependencies dependencies);
    ~AuthService();
    AuthService(const AuthService&) = delete;
    AuthService& operator=(const AuthService&) = delete;

    // The same user once its claims are usable and published; none without a user, for a
    // suspended account, for a login the sign-in service no longer accepts, or when the
    // claims stay unusable after 11 reads 2 s apart.
    [[nodiscard]] QCoro::Task<std::optional<AuthUser>> handleUser(std::optional<AuthUser> user, int deep = 1);
    // The first user of this subscription goes through handleUser (true when usable); a change
    // to nobody calls back false; later users of the same subscription are ignored.
    [[nodiscard]] StreamSubscription autologin(std::function<void(bool)> callback);
    // None on success, else the text to show.
    [[nodiscard]] QCoro::Task<std::optional<QString>> generalLogin(QString email, QString password);

    // Follows "authentication"/id, one subscription at a time. An id that is empty or holds "/"
    // is refused through the callback.
    [[nodiscard]] QCoro::Task<void> subscribeToAuthentication(
        QString id, AuthenticationCallback callback = {}, bool autoCancel = true);
    void cancelAuthenticationSubscription(std::optional<QString> uuid = std::nullopt);
    bool hasAuthenticationSubscription() const { return subscription_.has_value(); }
    // Merge-writes the record's form, created now, into "authentication"/id; a failure is
    // logged and reported.
    [[nodiscard]] QCoro::Task<Outcome<void>> setCredentials(QString id, Authentication record);
    // The data of "authentication"/id read once; none for a missing or empty document.
    [[nodiscard]] QCoro::Task<Outcome<std::optional<DocumentMap>>> readAuthentication(QString id);
    // Deletes "authentication"/id without waiting; a failed delete is logged.
    void removeAuthCredential(const QString& id);
    [[nodiscard]] QCoro::Task<void> signInWithCredential(QString id, DocumentMap data);
    [[nodiscard]] QCoro::Task<void> signInWithCustomToken(QString id, DocumentMap data);
    // Signs in with the mailed link (data["href"]) and then deletes the hand-off; a failure is
    // logged and reported.
    [[nodiscard]] QCoro::Task<Outcome<void>> signInWithEmailLink(QString id, QString email, DocumentMap data);
    // Keeps the web-session expiry one minute ahead while it is stored.
    void setWebSession();

    // ArgumentError without an id; otherwise subscribes and opens the web sign-in page.
    [[nodiscard]] QCoro::Task<void> googleDesktopSignInStart(
        QString id, AuthenticationCallback callback = {});
    [[nodiscard]] QCoro::Task<void> appleDesktopSignInStart(QString id, AuthenticationCallback callback = {});

    // The web application's side of the desktop sign-ins: a provider pop-up, then the
    // hand-off record for the waiting desktop in "authentication"/id (an access token for
    // Google, a custom token made from the ID token for Apple), leaving the web application
    // signed out. None, or the text to show; without a pop-up nothing is done.
    [[nodiscard]] QCoro::Task<std::optional<QString>> googleWebSignIn(QString id);
    [[nodiscard]] QCoro::Task<std::optional<QString>> appleDesktopSignInFinish(QString id);
    static inline const QString noPopupText
        = QStringLiteral("Provider sign-in is not available in this program");

    [[nodiscard]] QCoro::Task<Outcome<QString>> getResetEmail(QString code);
    [[nodiscard]] QCoro::Task<Outcome<bool>> resetPassword(QString newPassword, QString code);

    // Clears the account's suspension.
    [[nodiscard]] QCoro::Task<Outcome<void>> reactivateAccount(QString accountId);

    // The onboarding record still to be completed for an auto-generated account, or none.
    [[nodiscard]] QCoro::Task<std::optional<OnboardingEntity>> isOnBoardRequiredNew(
        Account account, User user);

    // ---- Backend functions ----
    // The custom token on 200, none on another status; a transport failure is passed on.
    [[nodiscard]] QCoro::Task<Outcome<std::optional<QString>>> createCustomToken(QString idToken);
    // None, or the error text. Nothing is written without a custom token.
    [[nodiscard]] QCoro::Task<std::optional<QString>> qrCodeLogin(QString code, Authentication record);
    // Writes {"email"} into "authentication"/id and mails the confirmation link; stops when the
    // address is another user's or when the backend cannot tell.
    [[nodiscard]] QCoro::Task<std::optional<QString>> tryToSendConfirmationEmailLink(
        QString email, QString accountId, QString id, QString userId);
    [[nodiscard]] QCoro::Task<std::optional<QString>> sendRecoveryEmail(QString email);
    [[nodiscard]] QCoro::Task<std::optional<QString>> sendWelcomeSetPasswordEmail(QString email);
    [[nodiscard]] QCoro::Task<std::optional<QString>> sendPinVerificationCode(
        QString email, QString accountId, QString verificationCode);
    // None, or (error code, message).
    [[nodiscard]] QCoro::Task<std::optional<std::pair<QString, QString>>> createOnboardingAccount(
        QString email);
    // None when applied, else the text to show.
    [[nodiscard]] QCoro::Task<std::optional<QString>> applyOnBoardDataNew(
        OnboardingEntity record, QString accountId, QString regionCode);

    // The payload of a three-part token as a map; none (logged) otherwise.
    static std::optional<DocumentMap> decodeJwtToken(const QString& token, LogService& log);
    // Whether a document id that came from outside may name a document.
    static bool isUsableDocumentId(const QString& id);
    static inline const QString invalidDocumentIdText = QStringLiteral("Invalid document id");

private:
    [[nodiscard]] QCoro::Task<std::optional<DocumentMap>> readClaims(AuthUser user, bool* revoked);
    [[nodiscard]] QCoro::Task<Outcome<void>> refreshNetworkOnce(QString uid);
    [[nodiscard]] QCoro::Task<Outcome<void>> performWindowsNetworkRefresh(QString uid);
    [[nodiscard]] QCoro::Task<void> desktopSignInStart(
        QString id, QString route, AuthenticationCallback callback);
    // The pop-up's result, or the text to show (an unusable id, no pop-up, a failed sign-in).
    [[nodiscard]] QCoro::Task<std::variant<ProviderSignInPopup::Result, QString>> popupSignIn(
        QString id, QString provider, QStringList scopes, QString methodName);
    // Signs the web application out; none, or the text to show.
    [[nodiscard]] QCoro::Task<std::optional<QString>> webSignOut(QString methodName);
    [[nodiscard]] QCoro::Task<std::optional<QString>> sendMail(
        QCoro::Task<Outcome<std::optional<QString>>> call, QString methodName);
    void onHandOff(const QString& id, const DocumentSnapshot& snapshot,
        const AuthenticationCallback& callback, bool autoCancel);
    DocumentMap logInfo(const QString& methodName) const;

    Dependencies d_;
    CollectionReference authCollection_;
    std::optional<ListenerRegistration> subscription_;
    // Keeps the backend's refusals of this PC's sign-in until a parent signs in again.
    StreamSubscription refusals_;
    std::optional<TimerHandle> webSessionTimer_;
    std::optional<QString> refreshedUid_;
    SingleFlight<Outcome<void>> networkRefresh_;
};

} // namespace zentavo
