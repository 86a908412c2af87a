#pragma once

#include "foundation/result.h"
#include "model/activity.h"
#include "model/activity_reward.h"
#include "model/mode_rule.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace zentavo {

class Avatar;
class ModeRuleService;
class Profile;
class Session;
class TimeService;

// Whether the selected child may use this PC in the selected mode now, and how much free
// time is left. Pure over its arguments and the corrected clock (in the corrected zone);
// the session engine hands in the hub's records.
class SessionValidity {
public:
    // What one check reads beside the child, the mode and today's sessions.
    struct Context {
        std::optional<QString> accountId {};
        std::optional<QString> deviceId {};
        // The child's token balance (avatarTokensLeft).
        double tokensLeft = 0;
        // The child's open activities, for the name of an overdue-consequence rule.
        QList<Activity> activities {};
    };

    static inline const QString everythingOk = QStringLiteral("Everything is ok");
    static inline const QString outModeTime = QStringLiteral("out_mode_time");
    static inline const QString outAvatarMaxTime = QStringLiteral("out_avatar_max_time");
    static inline const QString outAvatarTime = QStringLiteral("out_avatar_time");

    SessionValidity(const TimeService& timeService, const ModeRuleService& modeRules);

    // Success with the matched rule (or none) as body; a failure's message is shown. An
    // ALLOWED rule's paid time needs its minutes per token above 0.
    Result<ModeRule> tickValidationNew(const Avatar& avatar, const Profile& mode,
        const QList<ModeRule>& rules, const QList<Session>& sessions, const Context& context) const;
    // The check without a matching rule. Paid time needs tokens and a token rate above 0:
    // at a rate of 0 it could never be charged.
    Result<bool> tickValidation(
        const Avatar& avatar, const Profile& mode, const QList<Session>& sessions, double tokensLeft) const;
    Result<bool> isValidSchedule(const Profile& mode) const;
    // The seconds of free time left as body, or a failure with one of the three reasons.
    Result<qint64> isThereTimeInAvatarOrProfile(
        const Avatar& avatar, const Profile& mode, const QList<Session>& sessions) const;

    // The balance, rounded to cents, may go down to minus the child's debit.
    static Result<double> areThereTokens(const Avatar& avatar, double tokensLeft);
    // The child's tokens in the hub's balances; 0 when it has none there.
    static double avatarTokensLeft(const QHash<QString, ActivityReward>& balances, const QString& avatarId);

private:
    const TimeService& time_;
    const ModeRuleService& modeRules_;
};

} // namespace zentavo
