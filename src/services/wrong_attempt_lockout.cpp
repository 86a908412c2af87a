#include "services/wrong_attempt_lockout.h"

#include "foundation/async_preferences.h"
#include "foundation/clock_source.h"
#include "foundation/current_time_zone.h"
#include "foundation/log_service.h"
#include "foundation/time_service.h"

#include <QCoro/QCoroTask>

#include <algorithm>

namespace zentavo {

namespace {

// The preference store reads without waiting, so this completes before it returns. A value
// of another kind marks the record unreadable.
QCoro::Task<void> readInt(AsyncPreferences& prefs, QString key, std::optional<qint64>& into, bool& unreadable)
{
    try {
        into = co_await prefs.getInt(std::move(key));
    } catch (const std::exception&) {
        unreadable = true;
    }
}

QCoro::Task<void> write(AsyncPreferences& prefs, LogService& log, QString key, std::optional<qint64> value)
{
    // The task is named first: GCC 12 mishandles a co_await inside a conditional.
    QCoro::Task<bool> writing = value ? prefs.setInt(key, *value) : prefs.remove(key);
    const bool written = co_await std::move(writing);
    if (!written)
        log.error(QStringLiteral("Failed to store the wrong-attempt record"), DocumentMap { { "key", key } });
}

} // namespace

WrongAttemptLockout::WrongAttemptLockout(
    TimeService& time, AsyncPreferences& prefs, LogService& log, QString key)
    : time_(time)
    , prefs_(prefs)
    , log_(log)
    , countKey_(key + QStringLiteral("_count"))
    , lockedAtKey_(key + QStringLiteral("_locked_at"))
{
    restore();
}

WrongAttemptLockout::~WrongAttemptLockout() = default;

void WrongAttemptLockout::restore()
{
    std::optional<qint64> count;
    std::optional<qint64> lockedAt;
    bool unreadable = false;
    static_cast<void>(readInt(prefs_, countKey_, count, unreadable));
    static_cast<void>(readInt(prefs_, lockedAtKey_, lockedAt, unreadable));
    if (unreadable) {
        // A damaged record never gives a shorter lock-out than a full count would.
        count = maxWrongAttempts;
        lockedAt = time_.now().toMillisecondsSinceEpoch();
    }
    wrongAttempts_ = static_cast<int>(std::clamp<qint64>(count.value_or(0), 0, maxWrongAttempts));
    if (wrongAttempts_ < maxWrongAttempts)
        return;
    // Locked when the program stopped: whatever the clock says now, at most one more full
    // lock-out from here.
    const qint64 now = time_.now().toMillisecondsSinceEpoch();
    lockedAtMs_ = lockedAt.value_or(now);
    const qint64 left = std::clamp<qint64>(*lockedAtMs_ + lockoutMs - now, 0, lockoutMs);
    if (left == 0) {
        reset();
        return;
    }
    startTimer(left);
}

bool WrongAttemptLockout::isLockedOut()
{
    if (wrongAttempts_ < maxWrongAttempts)
        return false;
    if (lockedAtMs_ && time_.now().toMillisecondsSinceEpoch() >= *lockedAtMs_ + lockoutMs) {
        reset();
        return false;
    }
    return true;
}

std::optional<QDateTime> WrongAttemptLockout::lastTimePinEntered() const
{
    if (!lockedAtMs_)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(*lockedAtMs_, CurrentTimeZone::zone());
}

void WrongAttemptLockout::recordRight()
{
    if (wrongAttempts_ == 0)
        return;
    wrongAttempts_ = 0;
    store();
}

void WrongAttemptLockout::recordWrong()
{
    if (wrongAttempts_ >= maxWrongAttempts)
        return;
    ++wrongAttempts_;
    if (wrongAttempts_ == maxWrongAttempts) {
        lockedAtMs_ = time_.now().toMillisecondsSinceEpoch();
        startTimer(lockoutMs);
    }
    store();
}

void WrongAttemptLockout::startTimer(qint64 delayMs)
{
    timer_ = ClockSource::singleShot(delayMs, nullptr, [this] { reset(); });
}

void WrongAttemptLockout::reset()
{
    timer_.cancel();
    wrongAttempts_ = 0;
    lockedAtMs_.reset();
    store();
}

void WrongAttemptLockout::store()
{
    static_cast<void>(write(
        prefs_, log_, countKey_, wrongAttempts_ > 0 ? std::optional<qint64>(wrongAttempts_) : std::nullopt));
    static_cast<void>(write(prefs_, log_, lockedAtKey_, lockedAtMs_));
}

} // namespace zentavo
