#pragma once

#include "foundation/unlocked_goal_status.h"
#include "model/unlocked_goal.h"
#include "widgets/layout/rounded_box.h"

#include <QColor>

class QLabel;

namespace zentavo {

// One goal the child has unlocked: the picture and name it was unlocked with, its price in
// gems (struck through once rejected) and its state in the state's colour. The child has no
// action on it; approving, rejecting and handing it over are the parent's.
class ChildStyleUnlockedGoalCard : public RoundedBox {
    Q_OBJECT

public:
    explicit ChildStyleUnlockedGoalCard(UnlockedGoal goal, QWidget* parent = nullptr);

    const UnlockedGoal& goal() const { return goal_; }
    QLabel* costLabel() const { return cost_; }
    QLabel* statusLabel() const { return status_; }

    // The colour a state is shown in, by the filter buttons too.
    static QColor statusColour(UnlockedGoalStatus status);
    // The states in the order the list and the filters show them.
    static const QList<UnlockedGoalStatus>& statusOrder();

private:
    UnlockedGoal goal_;
    QLabel* cost_ = nullptr;
    QLabel* status_ = nullptr;
};

} // namespace zentavo
