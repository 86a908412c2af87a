#pragma once

#include "model/activity.h"
#include "widgets/activity/activity_card_action.h"
#include "widgets/layout/rounded_box.h"

namespace zentavo {

class ActivityPicture;
class ActivityRewards;
class DueTimeWidget;
class ProgressButton;
class TimeService;

// The large card of one activity on the child's dashboard: the picture with the due badge (or
// the waiting clock or the tick), the name, the reward line and the child's own action.
class ChildStyleActivityCard : public RoundedBox {
    Q_OBJECT
public:
    struct Actions {
        ActivityCardAction undo {};
        ActivityCardAction complete {};
        ActivityCardAction open {};
    };
    // The button the card offers for an activity.
    enum class Offer { none, undo, complete, completeChecklist };

    ChildStyleActivityCard(
        Activity activity, Actions actions, const TimeService& time, QWidget* parent = nullptr);

    static Offer offerFor(const Activity& activity);
    // (ticked entries, all entries) of the checklist.
    static std::pair<int, int> checklistCounts(const Activity& activity);
    // Block-mode or no-rewards consequence.
    static bool hasConsequence(const Activity& activity);

    const Activity& activity() const { return activity_; }
    ProgressButton* actionButton() const { return button_; }
    ActivityPicture* picture() const { return picture_; }
    DueTimeWidget* dueBadge() const { return due_; }
    ActivityRewards* rewards() const { return rewards_; }

private:
    QWidget* pictureArea(const TimeService& time);

    Activity activity_;
    Actions actions_;
    ActivityPicture* picture_ = nullptr;
    DueTimeWidget* due_ = nullptr;
    ActivityRewards* rewards_ = nullptr;
    ProgressButton* button_ = nullptr;
};

} // namespace zentavo
