#pragma once

#include "model/goal.h"

#include <QVariantMap>
#include <QWidget>

#include <memory>

namespace zentavo {

struct GoalsServices;

// Asks a child to confirm an unlock: the goal's picture and name (read aloud on a tap), the gems
// left after it, the unlock button (closes with true), the note that a parent approves it and
// "not now" (closes with false); the title bar's close gives nothing.
class UnlockGoalConfirmationDialog : public QWidget {
    Q_OBJECT

public:
    UnlockGoalConfirmationDialog(Goal goal, double gemsLeft, QWidget* parent = nullptr);

    // Opened by name with "goalId" (a goal of the hub's list) and "gemsLeft"; a goal the hub does
    // not list makes nothing (logged).
    static std::unique_ptr<UnlockGoalConfirmationDialog> makeNamed(
        const GoalsServices& services, const QVariantMap& arguments);

    const Goal& goal() const { return goal_; }
    double gemsLeft() const { return gemsLeft_; }

private:
    const Goal goal_;
    const double gemsLeft_;
};

} // namespace zentavo
