#pragma once

#include "foundation/outcome.h"
#include "model/account.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace zentavo {

class DesktopNativeMethods;
class GlobalDataHolder;
class HubShell;
class SessionControl;

// How a sign-out is asked for.
struct SignOutOptions {
    // Ask the person first (the confirmation with its countdown).
    bool showConfirm = false;
    // Told whether the person confirmed.
    std::function<void(bool confirmed)> confirmCallback {};
    // Sign out only when the selected account can no longer be read.
    bool doubleCheck = false;
    // Shown on the progress card, logged and given as the session's stop reason.
    std::optional<QString> reason {};
};

// The two ways out of a family on this PC: the whole account (back to the splash) and only
// the current child (back to the post-login screen, which locks and asks who is next). The
// parts above and beside the hub that they drive are bound late, since the holder exists
// long before the shell, the session engine and the sign-in service.
class SignOutSequences {
public:
    // Reads the account document once; none when it cannot be read.
    using AccountReader = std::function<QCoro::Task<std::optional<Account>>(QString accountId)>;
    using AuthSignOut = std::function<QCoro::Task<Outcome<void>>()>;
    // Asks the sign-in service whether it still accepts this PC's sign-in; a refusal is kept
    // in the preferences (see AppSharedPreferences::getSignInRevoked).
    using SignInCheck = std::function<QCoro::Task<void>()>;

    explicit SignOutSequences(GlobalDataHolder& holder);
    ~SignOutSequences();
    SignOutSequences(const SignOutSequences&) = delete;
    SignOutSequences& operator=(const SignOutSequences&) = delete;

    void bindShell(HubShell* shell) { shell_ = shell; }
    void bindSessionControl(SessionControl* session) { session_ = session; }
    void bindNativeMethods(DesktopNativeMethods* native) { native_ = native; }
    void bindAuthSignOut(AuthSignOut signOut) { authSignOut_ = std::move(signOut); }
    void bindAccountReader(AccountReader reader) { readAccount_ = std::move(reader); }
    void bindSignInCheck(SignInCheck check) { checkSignIn_ = std::move(check); }
    void bindChatReset(std::function<void()> reset) { resetChat_ = std::move(reset); }

    HubShell* shell() const { return shell_; }
    SessionControl* sessionControl() const { return session_; }
    DesktopNativeMethods* nativeMethods() const { return native_; }

    // Nothing without a navigator or when the person declines. Runs one at a time: a second
    // request waits for the first and then runs in full, except an automatic one (the double
    // check) that a sign-out finished meanwhile has already answered.
    QCoro::Task<void> signOut(SignOutOptions options);
    // Desktop host only: stops the session, forgets child, user and mode (account and device
    // stay) and returns to the post-login screen.
    QCoro::Task<void> avatarSignOut(std::optional<QString> reason);

private:
    QCoro::Task<void> signOutLocked(SignOutOptions options);
    // The shell bound now, when the sequences still exist: a step resuming after the program
    // took them (or the shell) down stops there.
    static HubShell* liveShell(const std::shared_ptr<bool>& alive, SignOutSequences* self);

    GlobalDataHolder& holder_;
    HubShell* shell_ = nullptr;
    SessionControl* session_ = nullptr;
    DesktopNativeMethods* native_ = nullptr;
    AuthSignOut authSignOut_;
    AccountReader readAccount_;
    SignInCheck checkSignIn_;
    std::function<void()> resetChat_;
    // Sign-outs carried through, so that a request can tell one finished after it was made.
    quint64 completedSignOuts_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace zentavo
