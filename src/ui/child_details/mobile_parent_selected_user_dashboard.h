#pragma once

#include "foundation/outcome.h"
#include "foundation/value_stream_controller.h"
#include "model/account.h"
#include "model/activities_agenda.h"
#include "model/activity.h"
#include "model/avatar.h"
#include "widgets/activity/activity_row_actions.h"
#include "widgets/state/base_state.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace zentavo {

class ScreenFrame;

class AdvancedTableCore;
struct ChildDetailsServices;
template <class T> class AdvancedTableWidget;

// The summary tab of the child details screen: the child's time card and counts of activities
// to do, for approval and done, the child's last known place (or, without location tracking, a
// shortcut to create an activity), and the table of the child's open activities, where the
// parent previews, completes, approves or rejects them. Rows are the child's by id (the "avat_"
// link in the activity's members), never by name. Approving and rejecting tell what happened
// only once the writes answered.
class MobileParentSelectedUserDashboard : public BaseState {
    Q_OBJECT

public:
    struct Options {
        // Forces the narrow (true) or wide (false) table.
        std::optional<bool> mobileStyle {};
    };
    struct Counts {
        qint64 toDo = 0;
        qint64 forApproval = 0;
        qint64 completed = 0;
    };
    using ApprovalResult = ActivityRowActions::ApprovalResult;

    MobileParentSelectedUserDashboard(
        const ChildDetailsServices& services, QString avatarId, Options options, QWidget* parent = nullptr);
    ~MobileParentSelectedUserDashboard() override;

    Counts counts() const;
    // The table once built, else nullptr.
    AdvancedTableWidget<Activity>* table() const { return table_; }
    // Whether `activity` belongs to the child shown here.
    static bool isChilds(const Activity& activity, const QString& avatarId);

    void onPreviewActivity(const Activity& activity);
    [[nodiscard]] QCoro::Task<Outcome<void>> onCompleteWithBonus(Activity activity);
    [[nodiscard]] QCoro::Task<Outcome<void>> onApproveWithBonus(Activity activity);
    [[nodiscard]] QCoro::Task<Outcome<void>> onRejectActivity(
        Activity activity, std::optional<Avatar> actor, QList<Avatar> avatars);
    // Approves all at once without bonus; tells how many were approved and how many failed.
    [[nodiscard]] QCoro::Task<ApprovalResult> onApproveActivitiesWithoutBonus(
        QList<Activity> activities, std::optional<Avatar> actor, QList<Avatar> avatars);

    void dispose() override;

Q_SIGNALS:
    // The summary asks the details screen to show another tab.
    void tabChangeRequested(int index);

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    QWidget* desktopView();
    QWidget* summaryPanel();
    QWidget* sideCell();
    QWidget* activitiesDataGrid();
    QList<QWidget*> rowCells(const Activity& activity, QWidget* parent);
    QWidget* actionCell(const Activity& activity, QWidget* parent);
    QWidget* groupHeader(const QList<Activity>& rows, int i, QWidget* parent);
    QWidget* card(const Activity& activity, QWidget* parent);
    QWidget* footer(QWidget* parent);
    void refreshCounts();
    ActivityRowActions::Viewer viewer() const;

    const ChildDetailsServices& s_;
    ActivityRowActions actions_;
    QString avatarId_;
    Options options_;
    QList<Avatar> avatars_;
    std::optional<ActivitiesAgenda> agenda_;
    ScreenFrame* frame_ = nullptr;
    QWidget* content_ = nullptr;
    QWidget* pills_ = nullptr;
    AdvancedTableWidget<Activity>* table_ = nullptr;
    bool showsMap_ = false;
    QWidget* side_ = nullptr;
    ValueStreamController<QList<Avatar>>::Handle avatarsListener_;
    ValueStreamController<QList<ActivitiesAgenda>>::Handle agendaListener_;
    ValueStreamController<Account>::Handle accountListener_;
    bool listening_ = false;
};

} // namespace zentavo
