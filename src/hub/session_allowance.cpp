#include "hub/session_allowance.h"

#include "foundation/time_service.h"
#include "model/avatar.h"
#include "model/calendar.h"
#include "model/profile.h"
#include "model/session.h"
#include "model/time_slot.h"
#include "services/mode_rule_service.h"
#include "services/time_bar_service.h"

#include <algorithm>
#include <cmath>

namespace zentavo {

namespace {

// The whole seconds a balance buys at a rate of minutes per token; none below nothing.
qint64 secondsBought(double tokens, double minutesPerToken)
{
    const double seconds = tokens * minutesPerToken * 60;
    if (!(seconds > 0))
        return 0;
    return static_cast<qint64>(std::floor(std::min(seconds, 1e12)));
}

std::optional<qint64> earlier(const std::optional<qint64>& a, qint64 b)
{
    return a ? std::min(*a, b) : b;
}

} // namespace

SessionAllowance::SessionAllowance(
    const TimeService& time, const ModeRuleService& modeRules, const TimeBarService& timeBar)
    : time_(time)
    , modeRules_(modeRules)
    , timeBar_(timeBar)
{
}

std::optional<qint64> SessionAllowance::countedLeft(const Avatar& avatar, const Profile& mode,
    const std::optional<ModeRule>& rule, const QList<Session>& sessions, double tokensLeft) const
{
    if (rule && rule->ruleType() == ModeRuleType::RESTRICTED)
        return 0;
    if (rule) {
        if (rule->multiplier() == 0)
            return std::nullopt;
        const Result<qint64> free = modeRules_.isAvatarHasFreeTime(avatar.id(), *rule, sessions);
        qint64 left = free.isSucceed() ? std::max<qint64>(0, free.body().value_or(0)) : 0;
        if (rule->minutesPerToken() > 0) {
            const Result<qint64> paid = ModeRuleService::isAvatarHasPaidTime(avatar.id(), *rule, sessions);
            const qint64 paidLeft = paid.isSucceed() ? std::max<qint64>(0, paid.body().value_or(0)) : 0;
            const qint64 bought = secondsBought(
                tokensLeft + static_cast<double>(avatar.debitTokens()), rule->minutesPerToken());
            left += std::min(paidLeft, bought);
        }
        return left;
    }
    // Free for the rest of the day, as the validity check counts it.
    if (mode.multiplier() == 0 || avatar.multiplier() == 0)
        return std::nullopt;
    const qint64 modeLeft = timeBar_.getModeRemainTime(sessions, mode);
    const qint64 todayLeft = timeBar_.getTimeLeftToday(avatar, sessions, tokensLeft).first;
    return std::max<qint64>(0, std::min(modeLeft, todayLeft));
}

std::optional<qint64> SessionAllowance::secondsLeft(const Avatar& avatar, const Profile& mode,
    const std::optional<ModeRule>& rule, const Session& session, const QList<Session>& sessions,
    double tokensLeft) const
{
    const std::optional<qint64> counted = countedLeft(avatar, mode, rule, sessions, tokensLeft);
    if (!counted)
        return std::nullopt;
    // Each real second counts as the session's newest multiplier says (1 before its first).
    const double rate = session.getLastMultiplier();
    if (!(rate > 0))
        return std::nullopt;
    if (*counted <= 0)
        return 0;
    return static_cast<qint64>(std::ceil(static_cast<double>(*counted) / rate));
}

std::optional<qint64> SessionAllowance::secondsToNextChange(
    const Profile& mode, const std::optional<ModeRule>& rule) const
{
    std::optional<qint64> next;
    if (rule) {
        const qint64 nowMs = time_.now().toMillisecondsSinceEpoch();
        for (const Calendar& calendar : rule->calendars()) {
            if (!calendar.endDate())
                continue;
            const qint64 toEndMs = calendar.endDate()->toMillisecondsSinceEpoch() - nowMs;
            if (toEndMs > 0)
                next = earlier(next, (toEndMs + 999) / 1000);
        }
        return next;
    }
    if (const std::optional<TimeSlot> slot = mode.getCurrentTimeSlot(time_.dateTimeNow());
        slot && !slot->isAllDay()) {
        const qint64 toEnd = slot->remainTimeTillEndInSeconds(time_.nowAsDaySeconds());
        if (toEnd > 0)
            next = toEnd;
    }
    return next;
}

} // namespace zentavo
