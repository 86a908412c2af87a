#pragma once

#include "foundation/result.h"
#include "model/session.h"
#include "model/session_info.h"

#include <QList>
#include <QString>

#include <optional>

namespace zentavo {

class Avatar;
class Profile;
class TimeService;

// How a tick's elapsed seconds count: the mode's and the child's multipliers (or their
// illegal-use ones), shared among the child's running sessions, free while the program's
// window is in front, and what paid seconds cost in tokens. Pure over its arguments and the
// corrected clock.
class SessionMultipliers {
public:
    // What recalculateSpentTime counts and the session with its new multiplier entry,
    // info and discounted seconds (the engine's current session from then on).
    struct Spent {
        double counted = 0;
        Session session;
    };

    explicit SessionMultipliers(const TimeService& timeService);

    // Success only when a multiplier or the sharing changes anything.
    static Result<SessionInfo> calculateMultiplier(
        const Profile& mode, const Avatar& avatar, const QList<Session>& sessions);
    static Result<SessionInfo> calculateIllegalMultiplier(
        const Profile& mode, const Avatar& avatar, const QList<Session>& sessions);

    // `appInFront`: the program's window is in front, an account is selected and it allows
    // free use in front; the tick then counts nothing.
    Spent recalculateSpentTime(const SessionInfo& info, const Session& session, qint64 elapsed,
        const std::optional<QString>& modeRuleDisplayName, bool appInFront) const;

    // The session's paid seconds in tokens at the child's rate.
    static Result<double> timeToTokens(const Avatar& avatar, const Session& session);

    // The corrected today differs from the session's start date in the corrected zone.
    bool dayChanged(const Session& session) const;

private:
    static Result<SessionInfo> calculate(
        const Profile& mode, const Avatar& avatar, const QList<Session>& sessions, bool illegal);

    const TimeService& time_;
};

} // namespace zentavo
