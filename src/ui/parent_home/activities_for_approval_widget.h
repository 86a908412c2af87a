#pragma once

#include "foundation/outcome.h"
#include "foundation/value_stream_controller.h"
#include "model/activity.h"
#include "model/avatar.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <memory>

namespace zentavo {

class AttentionCard;
struct ParentHomeServices;

// The attention card of activities that children finished and a parent must approve, for the
// whole family: nothing while none waits; the activity's card with "reject" and "approve" when
// one waits; a summary card opening the activities section filtered on activities awaiting
// approval when several wait. A rejection tells "rejected" only once the write succeeded.
class ActivitiesForApprovalWidget : public QWidget {
    Q_OBJECT

public:
    explicit ActivitiesForApprovalWidget(const ParentHomeServices& services, QWidget* parent = nullptr);
    ~ActivitiesForApprovalWidget() override;

    const QList<Activity>& waiting() const { return waiting_; }
    // The summary card while several wait, else nullptr.
    AttentionCard* summary() const { return summary_; }

    void setTodayActivities(const QList<Activity>& activities);
    // The summary card's destination.
    static DocumentMap summaryArguments();
    // The two actions of the single card; `actor` and `avatars` as they were when it was built.
    [[nodiscard]] QCoro::Task<Outcome<void>> reject(
        Activity activity, std::optional<Avatar> actor, QList<Avatar> avatars);
    [[nodiscard]] QCoro::Task<Outcome<void>> approve(Activity activity);

private:
    void rebuild();
    QWidget* singleCard(const Activity& activity);

    const ParentHomeServices& s_;
    QList<Activity> waiting_;
    QWidget* content_ = nullptr;
    AttentionCard* summary_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    ValueStreamController<QList<Activity>>::Handle listener_;
};

} // namespace zentavo
