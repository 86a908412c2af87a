#pragma once

#include "foundation/value_stream_controller.h"
#include "model/unlocked_goal.h"

#include <QWidget>

namespace zentavo {

class AttentionCard;
struct ParentHomeServices;

// The attention card of goals that children unlocked and a parent must approve: nothing while
// none waits; the goal's unlock card (with its approve, reject, provide and undo actions) when
// one waits; a summary card that switches the console to the goals section on its children's
// unlocked goals when several wait.
class GoalsForApprovalWidget : public QWidget {
    Q_OBJECT

public:
    explicit GoalsForApprovalWidget(const ParentHomeServices& services, QWidget* parent = nullptr);
    ~GoalsForApprovalWidget() override;

    const QList<UnlockedGoal>& waiting() const { return waiting_; }
    AttentionCard* summary() const { return summary_; }

    void setUnlockedGoals(const QList<UnlockedGoal>& goals);

private:
    void rebuild();

    const ParentHomeServices& s_;
    QList<UnlockedGoal> waiting_;
    QWidget* content_ = nullptr;
    AttentionCard* summary_ = nullptr;
    ValueStreamController<QList<UnlockedGoal>>::Handle listener_;
};

} // namespace zentavo
