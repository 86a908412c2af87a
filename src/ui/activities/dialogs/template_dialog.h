#pragma once

#include "foundation/outcome.h"
#include "foundation/value_stream_controller.h"
#include "model/activity.h"
#include "model/activity_template.h"
#include "model/avatar.h"
#include "widgets/state/base_state.h"

#include <QList>
#include <QVariantMap>

#include <memory>
#include <optional>

class QVBoxLayout;

namespace zentavo {

struct ActivityEditorServices;
class TextEditingController;

// The editor of one catalogue entry. It works on a copy and writes only on Save, awaiting the
// store: a failed save or delete shows the error and keeps the editor open. A manager on a saved
// template also deletes it, duplicates it into a new unsaved copy, or makes an activity from it
// (the copy and the activity open in their own editor 100 ms after this one closed). Closes
// (closedWith) with true after a save or a delete, false from Cancel, nothing otherwise.
class TemplateDialog : public BaseState {
    Q_OBJECT

public:
    static constexpr qint64 handOverMs = 100;
    static inline const QString learningCardId = QStringLiteral("2.1.1.1");

    TemplateDialog(
        const ActivityEditorServices& services, ActivityTemplate activityTemplate, QWidget* parent = nullptr);
    ~TemplateDialog() override;

    // The view opened by name: {"activityTemplate": the record} (an empty new one without it).
    static std::unique_ptr<TemplateDialog> makeNamed(
        const ActivityEditorServices& services, const QVariantMap& arguments);
    static ActivityTemplate emptyTemplate();

    const ActivityTemplate& given() const { return given_; }
    const ActivityTemplate& workingCopy() const { return template_; }
    const std::optional<QString>& nameError() const { return nameError_; }
    const std::optional<QString>& rewardError() const { return rewardError_; }
    // The labels of the title bar's actions, in order.
    QStringList actionLabels() const;

    void setName(const QString& name);
    void setAssignees(const QList<Avatar>& chosen);
    void findMatchedPicture(const QString& name);
    bool isValidForm();
    QCoro::Task<Outcome<void>> onPressedSaveActivity();
    // The activity made from the working copy (nothing stored).
    Activity activityFromTemplate() const;
    // The unsaved copy Duplicate opens.
    ActivityTemplate duplicated() const;
    void createActivityFromTemplate();
    void onDuplicateTemplate();
    QCoro::Task<void> onDeleteTemplate();
    QCoro::Task<void> onPressedManageReward();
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
    QList<QWidget*> sections();
    void change(const ActivityTemplate& changed);
    void changeInstance(const ActivityInstance& instance);
    Activity carrier() const;
    void handOver(std::function<QWidget*()> next);
    QCoro::Task<void> pressedSave();
    void finish(std::optional<bool> result);

    const ActivityEditorServices& s_;
    const ActivityTemplate given_;
    ActivityTemplate template_;
    QList<ActivityTemplate> templates_;
    QList<Avatar> avatars_;
    std::optional<QString> nameError_;
    std::optional<QString> rewardError_;
    bool saving_ = false;
    bool closed_ = false;
    TextEditingController* nameController_ = nullptr;
    TextEditingController* descriptionController_ = nullptr;

    ValueStreamController<QList<Avatar>>::Handle avatarsListener_;
    ValueStreamController<QList<ActivityTemplate>>::Handle templatesListener_;
    bool listening_ = false;

    QVBoxLayout* column_ = nullptr;
    QWidget* frame_ = nullptr;
};

} // namespace zentavo
