#include "hub/sign_out_sequences.h"

#include "cloud/clock_delay.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "foundation/secure_platform.h"
#include "hub/desktop_native_methods.h"
#include "hub/global_data_holder.h"
#include "hub/hub_shell.h"
#include "hub/session_control.h"
#include "services/service_writes.h"

#include <exception>

namespace zentavo {

namespace {

constexpr qint64 progressPauseMs = 1000;

DocumentMap signOutInfo()
{
    return ServiceWrites::logInfo(QStringLiteral("GlobalDataHolder"), QStringLiteral("signOut"));
}

} // namespace

SignOutSequences::SignOutSequences(GlobalDataHolder& holder)
    : holder_(holder)
{
}

SignOutSequences::~SignOutSequences()
{
    *alive_ = false;
}

HubShell* SignOutSequences::liveShell(const std::shared_ptr<bool>& alive, SignOutSequences* self)
{
    if (!*alive)
        return nullptr;
    HubShell* shell = self->shell_;
    return shell && shell->hasNavigator() ? shell : nullptr;
}

QCoro::Task<void> SignOutSequences::signOut(SignOutOptions options)
{
    // The sequence ends on the splash route; without a navigator it cannot, so it starts not.
    const std::shared_ptr<bool> alive = alive_;
    HubShell* shell = liveShell(alive, this);
    if (!shell)
        co_return;
    const quint64 completedBefore = completedSignOuts_;
    if (options.showConfirm) {
        const bool confirmed = co_await shell->confirmSignOut();
        if (!*alive)
            co_return;
        if (options.confirmCallback)
            options.confirmCallback(confirmed);
        if (!confirmed)
            co_return;
    }
    const AsyncLock::Guard guard = co_await holder_.signOutLock().lock();
    if (!liveShell(alive, this))
        co_return;
    // The errors of one refused sign-in come in a burst, each asking for a sign-out: once one
    // has run, running the others again would only take the sign-in page down and up again
    // under a parent who is typing there.
    if (options.doubleCheck && completedSignOuts_ != completedBefore) {
        LogService::instance().info(
            QStringLiteral("Sign-out skipped: another one finished since it was asked for"), signOutInfo());
        co_return;
    }
    co_await signOutLocked(std::move(options));
}

QCoro::Task<void> SignOutSequences::signOutLocked(SignOutOptions options)
{
    // Every step after a wait first asks whether the program is still there: at quit the
    // holder, the shell and the seams go while a sign-out may still be waiting on one of them.
    const std::shared_ptr<bool> alive = alive_;
    LogService& log = LogService::instance();
    const std::optional<QString> accountId = holder_.accountId().currentValue();
    if (accountId && options.doubleCheck && readAccount_) {
        const std::optional<Account> account = co_await readAccount_(*accountId);
        if (account || !liveShell(alive, this))
            co_return;
    }
    HubShell* shell = liveShell(alive, this);
    if (!shell)
        co_return;

    const QString text = options.reason.value_or(
        LocKey(QStringLiteral("global"), QStringLiteral("signing_out_from_account")).text());
    const bool desktop = SecurePlatform::isDesktopHost();
    if (desktop) {
        shell->showBlockingProgress(text);
        co_await ClockDelay { progressPauseMs };
        if (!*alive)
            co_return;
    }
    co_await holder_.preferences().cleanOnboard();
    if (!*alive)
        co_return;
    log.info(text, signOutInfo());

    if (desktop) {
        if (session_) {
            co_await session_->toggleSession(false, options.reason);
            if (!*alive)
                co_return;
        }
        if (session_) {
            const Outcome<void> cleared = co_await session_->clearWebRules();
            if (!*alive)
                co_return;
            if (!cleared.ok())
                log.warnN(QStringLiteral("Web rules not cleared on sign-out: ") + cleared.error().message(),
                    signOutInfo());
        }
        if (native_) {
            native_->stopMonitoringBackgroundProcess();
            const bool stillProtected = co_await native_->setUninstallProtection(false);
            if (!*alive)
                co_return;
            if (stillProtected)
                log.warnN(QStringLiteral("Uninstall protection still on after sign-out"), signOutInfo());
        }
    }

    if (desktop && options.doubleCheck && checkSignIn_) {
        // A sign-out nobody asked for: learn whether the sign-in itself was refused, which
        // keeps the PC locked below.
        co_await checkSignIn_();
        if (!*alive)
            co_return;
    }
    const bool claimsRemoved = co_await holder_.preferences().removeUserClaims();
    if (!*alive)
        co_return;
    if (!claimsRemoved)
        log.warnN(QStringLiteral("Cached sign-in claims not removed"), signOutInfo());
    if (authSignOut_) {
        const Outcome<void> signedOut = co_await authSignOut_();
        if (!*alive)
            co_return;
        if (!signedOut.ok())
            log.error(signedOut.error().message(), signOutInfo());
    }
    holder_.clearIdsCache();
    ++completedSignOuts_;
    shell = liveShell(alive, this);
    if (!shell)
        co_return;
    shell->clearGuide();

    if (desktop) {
        if (resetChat_)
            resetChat_();
        if (native_) {
            // A sign-in the backend refused leaves the PC locked on the sign-in page until a
            // parent signs in again; any other sign-out hands the screen back.
            if (holder_.preferences().getSignInRevoked())
                native_->forceLock();
            else
                native_->forceUnlock();
        }
        try {
            shell->popToFirstRoute();
        } catch (const std::exception&) {
            // Nothing left to pop: the splash replaces the stack anyway.
        }
        shell->navigateToSplash();
    }
}

QCoro::Task<void> SignOutSequences::avatarSignOut(std::optional<QString> reason)
{
    if (!SecurePlatform::isDesktopHost())
        co_return;
    HubShell* shell = shell_;
    if (session_) {
        const QString stopReason = reason.value_or(
            LocKey(QStringLiteral("service_tracking"), QStringLiteral("stop_session_action_user_logout"))
                .text());
        co_await session_->toggleSession(false, stopReason);
    }
    holder_.userId().add(std::nullopt);
    holder_.avatarId().add(std::nullopt);
    holder_.profileId().add(std::nullopt);
    if (shell && shell->hasNavigator()) {
        try {
            shell->popToFirstRoute();
        } catch (const std::exception&) {
            // Nothing left to pop: the replacement below clears the stack anyway.
        }
        shell->replaceTo(HubShell::postLoginRoute);
    }
}

} // namespace zentavo
