#pragma once

#include "model/activity.h"
#include "widgets/activity/activity_card_action.h"
#include "widgets/layout/rounded_box.h"

namespace zentavo {

class ActivityPicture;
class ActivityRewards;
class ProgressButton;
class TimeService;

// The large card of an activity a child may ask for (made from a template): picture, name,
// reward line and the "I want this" button.
class ChildStyleActivityTemplateCard : public RoundedBox {
    Q_OBJECT
public:
    ChildStyleActivityTemplateCard(Activity activity, ActivityCardAction want, double pictureHeight,
        const TimeService& time, QWidget* parent = nullptr);

    const Activity& activity() const { return activity_; }
    ActivityPicture* picture() const { return picture_; }
    ActivityRewards* rewards() const { return rewards_; }
    ProgressButton* wantButton() const { return button_; }

private:
    Activity activity_;
    ActivityCardAction want_;
    ActivityPicture* picture_ = nullptr;
    ActivityRewards* rewards_ = nullptr;
    ProgressButton* button_ = nullptr;
};

} // namespace zentavo
