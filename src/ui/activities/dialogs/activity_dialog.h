#pragma once

#include "foundation/outcome.h"
#include "foundation/value_stream_controller.h"
#include "model/activity.h"
#include "model/activity_template.h"
#include "model/avatar.h"
#include "model/bonus.h"
#include "model/mode_rule.h"
#include "model/profile.h"
#include "widgets/state/base_state.h"

#include <QList>
#include <QVariantMap>

#include <memory>
#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace zentavo {

struct ActivityEditorServices;
class TextEditingController;

// The editor of one activity: a parent's, or a child's allowed to make its own. It works on a
// copy of the activity given and writes only on save: one store batch holding the consequence
// rules, the replaced rule's deletion, the action entries and the activities (one shared
// activity, or one per assignee), so a failed save writes nothing and keeps the form open.
// Closes (closedWith) with true after a save, a save-and-complete or a deletion, false from the
// cancel of an approved activity, nothing from the close button.
class ActivityDialog : public BaseState {
    Q_OBJECT

public:
    static inline const QString templateErrorPrefix = QStringLiteral("Error on saving activity template: ");

    ActivityDialog(const ActivityEditorServices& services, Activity activity, QWidget* parent = nullptr);
    ~ActivityDialog() override;

    // The view opened by name: {"activity": the record}.
    static std::unique_ptr<ActivityDialog> makeNamed(
        const ActivityEditorServices& services, const QVariantMap& arguments);

    const Activity& given() const { return given_; }
    const Activity& activity() const { return activity_; }
    const std::optional<ModeRule>& consequenceRule() const { return consequenceRule_; }
    const std::optional<Activity>& parentSchedule() const { return parentSchedule_; }
    bool parentScheduleRead() const { return parentScheduleRead_; }
    bool newForEachUser() const { return newForEachUser_; }
    const std::optional<QString>& nameError() const { return nameError_; }
    const std::optional<QString>& rewardError() const { return rewardError_; }
    const std::optional<QString>& assignError() const { return assignError_; }
    const std::optional<Avatar>& currentAvatar() const { return currentAvatar_; }

    bool isReadOnly() const;
    bool isAssigneesReadOnly() const;
    bool canDelete() const;
    bool allowsInstantComplete() const;

    // Controls.
    void setName(const QString& name);
    void setAssignees(const QList<Avatar>& chosen);
    void setNewForEachUser(bool value);
    void findMatchedPicture(const QString& name);

    bool isValidForm();
    // The saved activities, or the store's error (shown as a toast; nothing written).
    QCoro::Task<Outcome<QList<Activity>>> onPressedSaveActivity();
    QCoro::Task<void> onPressedSaveAndComplete();
    QCoro::Task<void> onDeleteActivity();
    QCoro::Task<void> onPressedManageReward();
    QCoro::Task<void> onPressedChooseBonuses();
    QCoro::Task<void> onPressedManageChecklist();
    QCoro::Task<void> onPressedManageTags();
    QCoro::Task<void> onPressedManageSchedule();
    QCoro::Task<void> onPressedEditPicture();

    void dispose() override;

Q_SIGNALS:
    void closedWith(std::optional<bool> result);

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    struct Batch;

    QList<QWidget*> sections();
    QWidget* scheduledActivityWarning();
    QWidget* pictureNameAndDescription();
    QWidget* assignToWidget();
    QWidget* rewardsWidget();
    QWidget* noBonusWidget();
    QWidget* checklistWidget();
    QWidget* scheduleWidget();
    QWidget* tagsWidget();
    QWidget* evidenceWidget();
    QWidget* autoApproveWidget();
    QCoro::Task<void> readParentSchedule();
    QCoro::Task<void> readConsequenceRule();
    void change(const Activity& changed);
    void changeInstance(const ActivityInstance& instance);
    Activity prepared(const QString& id) const;
    QCoro::Task<void> saveTemplate(const Activity& prepared);
    Outcome<QList<Activity>> stageSave(const Activity& prepared, Batch& batch) const;
    QCoro::Task<void> pressedSave();
    void finish(std::optional<bool> result);

    const ActivityEditorServices& s_;
    const Activity given_;
    Activity activity_;
    std::optional<ModeRule> consequenceRule_;
    std::optional<Activity> parentSchedule_;
    bool parentScheduleRead_ = false;
    QList<ActivityTemplate> templates_;
    QList<Avatar> avatars_;
    QList<Profile> modes_;
    QList<Bonus> bonuses_;
    std::optional<Avatar> currentAvatar_;
    std::optional<QString> nameError_;
    std::optional<QString> rewardError_;
    std::optional<QString> assignError_;
    bool newForEachUser_ = false;
    bool saving_ = false;
    bool closed_ = false;
    TextEditingController* nameController_ = nullptr;
    TextEditingController* descriptionController_ = nullptr;

    ValueStreamController<QList<Bonus>>::Handle bonusesListener_;
    ValueStreamController<Avatar>::Handle avatarListener_;
    ValueStreamController<QList<Avatar>>::Handle avatarsListener_;
    ValueStreamController<QList<Profile>>::Handle modesListener_;
    ValueStreamController<QList<ActivityTemplate>>::Handle templatesListener_;
    bool listening_ = false;

    QVBoxLayout* column_ = nullptr;
    QWidget* frame_ = nullptr;
};

} // namespace zentavo
