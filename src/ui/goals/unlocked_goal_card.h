#pragma once

#include "foundation/unlocked_goal_status.h"
#include "model/avatar.h"
#include "model/unlocked_goal.h"
#include "widgets/layout/rounded_box.h"

#include <QVariantMap>

#include <memory>
#include <optional>

namespace zentavo {

struct GoalsServices;
class ProgressButton;

// A child's unlock request: its picture with the child's badge, who wants what for how many
// gems, and the parent's buttons by status (reject and approve, reject and provide, undo), or
// the rejected wording. The goals screen's requests table uses the same buttons and badges.
class UnlockedGoalCard : public RoundedBox {
    Q_OBJECT

public:
    enum class Action { approve, reject, provide, undo };

    // `children`: the account's avatars, parents included; the acting avatar is the hub's
    // selected one at build.
    UnlockedGoalCard(
        const GoalsServices& services, UnlockedGoal goal, QList<Avatar> children, QWidget* parent = nullptr);
    ~UnlockedGoalCard() override;

    // {"unlockedGoalId"}: the request and the avatars from the hub's current lists; nothing
    // when the request is not listed.
    static std::unique_ptr<QWidget> makeNamed(const GoalsServices& services, const QVariantMap& arguments);

    const UnlockedGoal& goal() const { return goal_; }

    // What a parent can do with a request in this status, in the buttons' order.
    static QList<Action> actionsFor(UnlockedGoalStatus status);
    // "<name>_global::reject" …; approve has one id for every request.
    static QString actionId(Action action, const UnlockedGoal& goal);
    // A button running the action on the request through the services' unlock service: its
    // spinner while the call runs, then the success or failure toast unless `context` went.
    static ProgressButton* actionButton(const GoalsServices& services, Action action,
        const UnlockedGoal& goal, std::optional<QString> actingAvatarId, QWidget* context, int width,
        int height);
    // The round status badge with its white icon.
    static QWidget* statusBadge(UnlockedGoalStatus status, int iconSize = 16);
    static QColor statusColour(UnlockedGoalStatus status);

private:
    UnlockedGoal goal_;
};

} // namespace zentavo
