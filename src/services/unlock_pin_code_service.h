#pragma once

#include "foundation/async_lock.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

#include <optional>

namespace zentavo {

class WrongAttemptLockout;

// Checks the PIN typed before the program may quit against the salted verifier on the
// device's record. Three wrong entries in a row lock the check for 180 s, right PIN or not.
class UnlockPinCodeService {
public:
    explicit UnlockPinCodeService(WrongAttemptLockout& lockout);

    // Yes when the PIN verifies, or when the device has no PIN; checks run one after another,
    // so a burst of guesses is counted in full before the next is looked at.
    [[nodiscard]] QCoro::Task<bool> compareUnlockPin(
        QString enteredPin, std::optional<QString> storedVerifier);

    int wrongAttempts() const;
    // The corrected time of the third wrong entry, while locked out.
    std::optional<QDateTime> lastTimePinEntered() const;

private:
    WrongAttemptLockout& lockout_;
    AsyncLock checks_;
};

} // namespace zentavo
