#pragma once

#include "model/mode_rule.h"

#include <QList>

#include <optional>

namespace zentavo {

class Avatar;
class ModeRuleService;
class Profile;
class Session;
class TimeBarService;
class TimeService;

// When the running session's time runs out, so that the session engine stops it at that
// moment rather than at a later tick: the seconds of use the child, the mode or the matched
// rule still allow (free time, then the time the token balance buys, down to the child's
// debit), turned into real seconds at the rate the session counts now. Also the next moment
// the rules in force change by the clock alone (the end of the mode's current time slot or of
// the matched rule's dated calendar), when the engine checks them again.
//
// Pure over its arguments and the corrected clock; the engine hands in the child's sessions
// of today with the running one as it holds it, and the balance as charged up to now.
class SessionAllowance {
public:
    SessionAllowance(
        const TimeService& time, const ModeRuleService& modeRules, const TimeBarService& timeBar);

    // The real seconds of use left to the session (0 when used up), or none when nothing
    // limits it (free use: a multiplier of 0).
    std::optional<qint64> secondsLeft(const Avatar& avatar, const Profile& mode,
        const std::optional<ModeRule>& rule, const Session& session, const QList<Session>& sessions,
        double tokensLeft) const;
    // The real seconds until the rules in force change by the clock, or none.
    std::optional<qint64> secondsToNextChange(const Profile& mode, const std::optional<ModeRule>& rule) const;

private:
    // The counted seconds left, before the session's rate.
    std::optional<qint64> countedLeft(const Avatar& avatar, const Profile& mode,
        const std::optional<ModeRule>& rule, const QList<Session>& sessions, double tokensLeft) const;

    const TimeService& time_;
    const ModeRuleService& modeRules_;
    const TimeBarService& timeBar_;
};

} // namespace zentavo
