#pragma once

#include "foundation/error.h"
#include "model/goal.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

class QWidget;

namespace zentavo {

class UnlockedGoalService;

// A child's unlock of a goal with gems, the same from a goal tile and from the goal's preview:
// short of gems, an error toast with the gem and nothing more; else the confirmation by name
// ("UnlockGoalConfirmationDialog" with the goal's id and the gems left), the unlock awaited, a
// refusal's reason (no unlock left, not offered to the child, a failed write) as an error
// toast, and after an unlock the notice by name ("UnlockedGoalSentDialog"). Nothing is shown
// once `context` is gone; an unlock already started still completes.
class GoalUnlockSequence {
public:
    enum class Kind {
        notEnoughGems,
        // The confirmation answered "not now".
        declined,
        // The confirmation closed without an answer, or the context went.
        dismissed,
        refused,
        // Unlocked; the notice was shown when the context was still there.
        sent,
    };
    struct Result {
        Kind kind;
        // The refusal's reason.
        std::optional<Error> error {};
    };

    GoalUnlockSequence() = delete;

    static bool canUnlock(const Goal& goal, std::optional<double> gems);
    // `gems`: the child's gem balance when the unlock is asked for (none: not known yet).
    static QCoro::Task<Result> run(QWidget* context, UnlockedGoalService& service, Goal goal,
        QString avatarId, std::optional<double> gems);
};

} // namespace zentavo
