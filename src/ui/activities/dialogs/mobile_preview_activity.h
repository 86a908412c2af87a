#pragma once

#include "foundation/outcome.h"
#include "foundation/value_stream_controller.h"
#include "model/activity.h"
#include "model/avatar.h"
#include "model/bonus.h"
#include "widgets/state/base_state.h"

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace zentavo {

struct ActivityEditorServices;
class Speeker;

// The read-only view of one activity, in a popup: picture, name, status, dates, reward,
// schedule, reminders, consequence, description, evidence photo, applied bonuses, checklist
// and tags, with the actions that fit the status and the viewer's role. A parent approves,
// rejects, completes, edits or deletes; a child reads it (and hears its name), ticks its
// checklist, completes it or takes back a completion. Every write is awaited: only its success
// shows a success toast and closes the preview; a failure is an ERROR toast with the store's
// message, and the preview stays open.
class MobilePreviewActivity : public BaseState {
    Q_OBJECT

public:
    // Makes the view shown in place of the preview's own action buttons (nothing: the
    // preview's own); when given at all, the title row has no actions and the checklist thumbs
    // do not react.
    using ActionsBuilder = std::function<QWidget*(MobilePreviewActivity& preview)>;

    // An action of the title row.
    struct RightAction {
        enum class Kind { edit, remove };
        Kind kind;
        // With the schedule: the action works on the series.
        std::optional<Activity> schedule;
        // The label's text (the tooltip; the test id follows it).
        QString label;
        bool operator==(const RightAction&) const = default;
    };

    MobilePreviewActivity(const ActivityEditorServices& services, Activity activity,
        ActionsBuilder actionsBuilder = {}, bool showAssignees = true, QWidget* parent = nullptr);
    // Only the activity's id: the record is read first; a missing one closes the preview.
    MobilePreviewActivity(const ActivityEditorServices& services, QString activityId, bool showAssignees,
        QWidget* parent = nullptr);
    ~MobilePreviewActivity() override;

    // The view opened by name: {"activity" (the record, which may be an unsaved occurrence of a
    // schedule) or "activityId", "showAssignees" (true when absent)}.
    static std::unique_ptr<MobilePreviewActivity> makeNamed(
        const ActivityEditorServices& services, const QVariantMap& arguments);

    const std::optional<Activity>& shownActivity() const { return shown_; }
    const std::optional<Activity>& scheduleActivity() const { return schedule_; }
    bool scheduleLoaded() const { return scheduleLoaded_; }
    bool hasActionsBuilder() const { return static_cast<bool>(actionsBuilder_); }
    bool isClosed() const { return closed_; }
    // The read-aloud button, once shown (a viewer who is not a manager).
    Speeker* speeker() const { return speeker_; }

    // The title row's actions for the activity: none with a builder or before the schedule was
    // read.
    QList<RightAction> rightActions(const Activity& activity, const std::optional<Activity>& schedule,
        const QList<Avatar>& avatars) const;

    QCoro::Task<void> onEditActivity(Activity activity, std::optional<Activity> schedule);
    QCoro::Task<void> onDeleteActivity(
        Activity activity, std::optional<Activity> schedule, QList<Avatar> avatars);
    QCoro::Task<Outcome<void>> onCompleteWithBonus(Activity activity);
    QCoro::Task<Outcome<void>> onRejectActivity(Activity activity);
    QCoro::Task<bool> onPressedUndo(Activity activity);
    // A tap on a checklist thumb: the new mark of entry `index` (nothing: no mark).
    QCoro::Task<void> onChangedChecklistItem(int index, std::optional<bool> mark);

    // Closes the popup the preview is in (once).
    void closePreview();

    void dispose() override;

Q_SIGNALS:
    // Once, when the preview closes.
    void closed();

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    QWidget* desktopView();
    QWidget* titleRow();
    QWidget* headerRow(const Activity& activity);
    QWidget* pictureBlock(const Activity& activity);
    QWidget* statusLabel(const Activity& activity) const;
    QList<QWidget*> dateLines(const Activity& activity) const;
    QWidget* rewardRow(const Activity& activity);
    QWidget* assigneeChips(const QList<Avatar>& assigned) const;
    QWidget* evidencePhoto(const QString& url) const;
    QWidget* greyBox(const Activity& activity, const QList<Bonus>& applied);
    QWidget* bonusRow(const Bonus& bonus, const Activity& activity) const;
    QWidget* checklistRow(int index, const QString& text, const std::optional<bool>& mark);
    QWidget* actionBar(const Activity& activity);
    QList<Bonus> appliedBonuses(const Activity& activity) const;
    QCoro::Task<void> readSchedule();
    QCoro::Task<void> readAgain(QString id);

    const ActivityEditorServices& s_;
    std::optional<Activity> shown_;
    QString activityId_;
    ActionsBuilder actionsBuilder_;
    bool showAssignees_;
    std::optional<Activity> schedule_;
    bool scheduleLoaded_ = false;
    std::optional<Avatar> currentAvatar_;
    std::optional<QList<Bonus>> bonuses_;
    std::optional<QList<Avatar>> avatars_;
    bool closed_ = false;
    bool writingChecklist_ = false;

    ValueStreamController<QList<Bonus>>::Handle bonusesListener_;
    ValueStreamController<Avatar>::Handle avatarListener_;
    ValueStreamController<QList<Avatar>>::Handle avatarsListener_;
    bool listening_ = false;

    QVBoxLayout* column_ = nullptr;
    QPointer<QWidget> body_;
    Speeker* speeker_ = nullptr;
};

} // namespace zentavo
