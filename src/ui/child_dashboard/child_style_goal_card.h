#pragma once

#include "foundation/outcome.h"
#include "model/goal.h"
#include "widgets/layout/rounded_box.h"

#include <QCoro/QCoroTask>

#include <functional>

namespace zentavo {

class ProgressButton;

// One goal the child can unlock: its picture, its name on one line and the unlock button
// priced in gems. A goal the child cannot afford keeps a pale button that still reacts, so
// the child learns why. A tap outside the button previews the goal.
class ChildStyleGoalCard : public RoundedBox {
    Q_OBJECT

public:
    using Unlock = std::function<QCoro::Task<Outcome<void>>(Goal)>;

    static constexpr QRgb unaffordableFill = 0xFF99D1F7;

    ChildStyleGoalCard(Goal goal, bool affordable, Unlock onUnlock, std::function<void()> onPreview,
        QWidget* parent = nullptr);

    const Goal& goal() const { return goal_; }
    bool isAffordable() const { return affordable_; }
    ProgressButton* unlockButton() const { return button_; }

    // The unlock button's test id for a goal.
    static QString unlockId(const Goal& goal);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Goal goal_;
    bool affordable_;
    std::function<void()> onPreview_;
    ProgressButton* button_ = nullptr;
};

} // namespace zentavo
