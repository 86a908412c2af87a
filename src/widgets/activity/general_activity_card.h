#pragma once

#include "model/activity.h"
#include "model/avatar.h"
#include "widgets/layout/rounded_box.h"

#include <QList>

class QLabel;

namespace zentavo {

class ActivityPicture;
class ActivityRewards;
class DueTimeWidget;
class TimeService;

// The list card of one activity: a small picture with its schedule mark, the status mark, the
// due badge, the name and the reward line; below, the first assignee (and how many others) and
// the checklist progress. An activity a child made up itself is tinted blue and labelled.
class GeneralActivityCard : public RoundedBox {
    Q_OBJECT
public:
    // `avatars` finds the assignees and the child who made the activity (may be empty);
    // `trailing` ends the top row and `footer` closes the card (both optional, taken over).
    GeneralActivityCard(const QList<Avatar>& avatars, Activity activity, const TimeService& time,
        QWidget* trailing = nullptr, QWidget* footer = nullptr, QWidget* parent = nullptr);

    const Activity& activity() const { return activity_; }
    bool isCreatedByChild() const { return createdByChild_; }
    ActivityPicture* picture() const { return picture_; }
    DueTimeWidget* dueBadge() const { return due_; }
    ActivityRewards* rewards() const { return rewards_; }
    // The schedule mark on the picture, or nullptr.
    QWidget* scheduleMark() const { return scheduleMark_; }

    // The first assignee's row and the "+N other" text, shared with the template card.
    static QWidget* assigneeLine(const QList<Avatar>& assignees);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Activity activity_;
    bool createdByChild_ = false;
    ActivityPicture* picture_ = nullptr;
    DueTimeWidget* due_ = nullptr;
    ActivityRewards* rewards_ = nullptr;
    QWidget* scheduleMark_ = nullptr;
    QLabel* childLabel_ = nullptr;
};

} // namespace zentavo
