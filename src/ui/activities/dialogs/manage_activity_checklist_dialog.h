#pragma once

#include "foundation/value_stream_controller.h"
#include "model/activity.h"
#include "model/avatar.h"
#include "widgets/state/base_state.h"

#include <memory>
#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace zentavo {

struct ActivityDialogsServices;
class ChecklistRowsModel;
class ProgressButton;

// Edits an activity's checklist: rows are added, removed, dragged into another order, retyped
// and marked (thumb up, thumb down or none). Closes with a copy of the activity carrying the
// rows in order (closedWith); writes nothing. Read-only activities keep their texts and order,
// but their marks change as long as the activity is not approved.
class ManageActivityChecklistDialog : public BaseState {
    Q_OBJECT

public:
    // The rows' share of the window height.
    static constexpr double rowsHeightShare = 0.57;

    ManageActivityChecklistDialog(
        const ActivityDialogsServices& services, Activity activity, QWidget* parent = nullptr);
    ~ManageActivityChecklistDialog() override;

    ChecklistRowsModel& rows() const { return *rows_; }
    // Worked out on every build from the activity, the manager flag and the acting person.
    bool isReadOnly() const;
    bool isApproved() const;
    // A drop of row `from` onto position `to`, as the drag handle ends it.
    void dropRow(int from, int to);
    // The activity with the rows as they stand.
    Activity edited() const;

    void dispose() override;

Q_SIGNALS:
    void closedWith(std::optional<zentavo::Activity> activity);

protected:
    QCoro::Task<void> postInit() override;
    void build() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* rowWidget(int row, bool readOnly);
    // Gives the list room for this many rows.
    void fitRows(int rows);
    void finish(std::optional<Activity> result);

    const ActivityDialogsServices& s_;
    const Activity activity_;
    std::unique_ptr<ChecklistRowsModel> rows_;
    std::optional<Avatar> avatar_;
    ValueStreamController<Avatar>::Handle avatarListener_;
    bool listening_ = false;
    bool closed_ = false;

    QScrollArea* scroll_ = nullptr;
    QWidget* rowsHost_ = nullptr;
    QVBoxLayout* rowsColumn_ = nullptr;
    QWidget* addLink_ = nullptr;
    ProgressButton* save_ = nullptr;
    int dragFrom_ = -1;
    // A row added by the add link takes the focus once it is shown.
    bool focusAdded_ = false;
};

} // namespace zentavo
