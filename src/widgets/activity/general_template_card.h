#pragma once

#include "model/activity_template.h"
#include "model/avatar.h"
#include "widgets/layout/rounded_box.h"

#include <QList>

namespace zentavo {

class ActivityPicture;
class ActivityRewards;
class TimeService;

// The list card of an activity template: its picture (with the schedule mark when it has
// calendars), name, the reward it gives, who it is linked to and how long its checklist is.
class GeneralTemplateCard : public RoundedBox {
    Q_OBJECT
public:
    // `trailing` ends the top row (taken over).
    GeneralTemplateCard(const QList<Avatar>& avatars, ActivityTemplate activityTemplate, QWidget* trailing,
        const TimeService& time, QWidget* parent = nullptr);

    const ActivityTemplate& activityTemplate() const { return template_; }
    ActivityPicture* picture() const { return picture_; }
    ActivityRewards* rewards() const { return rewards_; }
    QWidget* scheduleMark() const { return scheduleMark_; }

private:
    ActivityTemplate template_;
    ActivityPicture* picture_ = nullptr;
    ActivityRewards* rewards_ = nullptr;
    QWidget* scheduleMark_ = nullptr;
};

} // namespace zentavo
