/*
 * Compares an entered PIN with a stored verifier and reports right and wrong tries to the lockout.
 */
#include "services/unlock_pin_code_service.h"

#include "foundation/slow_digest.h"
#include "services/wrong_attempt_lockout.h"

namespace zentavo {

UnlockPinCodeService::UnlockPinCodeService(WrongAttemptLockout& lockout)
    : lockout_(lockout)
{
}

QCoro::Task<bool> UnlockPinCodeService::compareUnlockPin(
    QString enteredPin, std::optional<QString> storedVerifier)
{
    // Held until the return: a second call waits here while the slow digest runs, and so sees the
    // first one's result in isLockedOut.
    auto guard = co_await checks_.lock();
    if (lockout_.isLockedOut())
        co_return false;
    if (!storedVerifier || storedVerifier->isEmpty())
        co_return true;
    if (co_await SlowDigest::verify(std::move(enteredPin), *storedVerifier)) {
        lockout_.recordRight();
        co_return true;
    }
    lockout_.recordWrong();
    co_return false;
}

int UnlockPinCodeService::wrongAttempts() const
{
    return lockout_.wrongAttempts();
}

std::optional<QDateTime> UnlockPinCodeService::lastTimePinEntered() const
{
    return lockout_.lastTimePinEntered();
}

} // namespace zentavo
