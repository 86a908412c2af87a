#pragma once

#include "foundation/stream_subscription.h"
#include "foundation/value_stream_controller.h"
#include "model/activity.h"
#include "model/activity_template.h"
#include "model/avatar.h"
#include "ui/activities/dialogs/activity_templates_proxy.h"
#include "widgets/state/base_state.h"

#include <QList>
#include <QVariantMap>

#include <memory>
#include <optional>

class QStackedWidget;

namespace zentavo {

struct ActivityEditorServices;
class ActivityTemplatesModel;
class InputField;
class LazyCardGrid;
class ProgressButton;

// A parent's first step when adding an activity: the family's catalogue, narrowed by a search
// and ordered by the parent's recent use, from which a template is copied into a new activity,
// or a blank one is started. Either goes to the activity editor in a popup; when the editor
// closes, so does the chooser. It writes nothing itself. The avatars and templates are taken
// once, as they are when it opens.
class CreateActivityDialog : public BaseState {
    Q_OBJECT

public:
    CreateActivityDialog(const ActivityEditorServices& services,
        std::optional<QString> avatarId = std::nullopt, QWidget* parent = nullptr);
    ~CreateActivityDialog() override;

    // The view opened by name: {"avatarId" (absent: no child)}.
    static std::unique_ptr<CreateActivityDialog> makeNamed(
        const ActivityEditorServices& services, const QVariantMap& arguments);

    const std::optional<Avatar>& currentAvatar() const { return currentAvatar_; }
    const std::optional<Avatar>& targetChild() const { return target_; }
    // Whether the list is shown (the templates and the child are known).
    bool showsTemplates() const { return filtered_; }
    // The templates shown, in order.
    QList<ActivityTemplate> shownTemplates() const;
    bool hasRecentUse() const { return recentUse_.has_value(); }
    InputField* searchField() const { return search_; }
    ProgressButton* addButton() const { return addButton_; }
    LazyCardGrid* list() const { return list_; }

    // The activity a template becomes, and the blank one.
    Activity activityFrom(const ActivityTemplate& activityTemplate) const;
    Activity blankActivity() const;

    QCoro::Task<void> onPressedCreateActivityFrom(ActivityTemplate activityTemplate);
    QCoro::Task<Outcome<void>> onPressedAddNewActivity();

    void dispose() override;

Q_SIGNALS:
    // Once, when the chooser closes.
    void closed();

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    void setListOfAvatars(const QList<Avatar>& avatars);
    void setListOfActivityTemplates(const QList<ActivityTemplate>& templates);
    void setAvatarActivities(const QList<Activity>& activities);
    void filter();
    QCoro::Task<void> openEditor(Activity activity);
    QWidget* templateCard(int row, int width);
    void finish();

    const ActivityEditorServices& s_;
    const std::optional<QString> avatarId_;
    std::optional<Avatar> currentAvatar_;
    std::optional<Avatar> target_;
    QList<Avatar> avatars_;
    std::optional<QList<ActivityTemplate>> templates_;
    std::optional<ActivityTemplatesProxy::RecentUse> recentUse_;
    StreamSubscription recentSubscription_;
    bool filtered_ = false;
    bool closed_ = false;
    bool editing_ = false;

    ValueStreamController<QList<Avatar>>::Handle avatarsListener_;
    ValueStreamController<QList<ActivityTemplate>>::Handle templatesListener_;
    bool listening_ = false;

    std::unique_ptr<ActivityTemplatesModel> model_;
    std::unique_ptr<ActivityTemplatesProxy> proxy_;
    QStackedWidget* stack_ = nullptr;
    InputField* search_ = nullptr;
    LazyCardGrid* list_ = nullptr;
    ProgressButton* addButton_ = nullptr;
};

} // namespace zentavo
