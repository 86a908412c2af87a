#pragma once

#include "foundation/timer_handle.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace zentavo {

class AsyncPreferences;
class LogService;
class TimeService;

// Counts consecutive wrong entries of a secret and locks further entries for 180 s from the
// third. The count and the time of the third entry are kept in the preferences, so neither a
// restart nor a clock set back shortens a lock-out: it ends when 180 s have passed on the
// corrected clock since the third entry, or at the latest 180 s after this instance noticed it.
class WrongAttemptLockout {
public:
    static constexpr int maxWrongAttempts = 3;
    static constexpr qint64 lockoutMs = 180'000;

    // `key` names the entries in the preferences ("<key>_count", "<key>_locked_at").
    WrongAttemptLockout(TimeService& time, AsyncPreferences& prefs, LogService& log, QString key);
    ~WrongAttemptLockout();
    WrongAttemptLockout(const WrongAttemptLockout&) = delete;
    WrongAttemptLockout& operator=(const WrongAttemptLockout&) = delete;

    bool isLockedOut();
    // Consecutive wrong entries, never above three.
    int wrongAttempts() const { return wrongAttempts_; }
    // The corrected time of the third wrong entry while locked out.
    std::optional<QDateTime> lastTimePinEntered() const;

    void recordRight();
    void recordWrong();

private:
    void restore();
    void startTimer(qint64 delayMs);
    void reset();
    void store();

    TimeService& time_;
    AsyncPreferences& prefs_;
    LogService& log_;
    QString countKey_;
    QString lockedAtKey_;
    int wrongAttempts_ = 0;
    std::optional<qint64> lockedAtMs_;
    TimerHandle timer_;
};

} // namespace zentavo
