#pragma once

#include "foundation/stream_subscription.h"
#include "foundation/value_stream_controller.h"
#include "model/activity.h"
#include "model/activity_template.h"
#include "model/avatar.h"
#include "ui/activities/dialogs/activity_templates_proxy.h"
#include "widgets/state/base_state.h"

#include <QList>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <optional>

class QStackedWidget;

namespace zentavo {

struct ActivityEditorServices;
class ActivityTemplatesModel;
class InputField;
class LazyCardGrid;
class MobilePreviewActivity;
class NumberedOutlinedButtonNew;

// A child's pick of something to do from the family's catalogue: a grid of cards, one per
// template visible to the child, each already a ready activity for the child. The child asks
// for one ("i_want_this": it is added as due, and the dialog closes with it once written) or
// reports it as done ("i_have_done_this": through the bonus chooser). A child allowed custom
// activities also gets a first tile that opens the editor on a blank activity. Closes with the
// added activity, true after the editor saved, or nothing.
class CreateActivityChildStyleDialog : public BaseState {
    Q_OBJECT

public:
    using QuickFilter = ActivityTemplatesProxy::QuickFilter;

    static constexpr int gridSpacing = 24;
    static constexpr int gridSide = 24;
    static constexpr int gridTopBottom = 16;
    // What a card needs below its square picture: name, rewards, button and paddings.
    static constexpr int cardTextHeight = 140;

    CreateActivityChildStyleDialog(
        const ActivityEditorServices& services, QString avatarId, QWidget* parent = nullptr);
    ~CreateActivityChildStyleDialog() override;

    // The view opened by name: {"avatarId"}.
    static std::unique_ptr<CreateActivityChildStyleDialog> makeNamed(
        const ActivityEditorServices& services, const QVariantMap& arguments);

    // The grid's cell width for the available width.
    static int cellWidthFor(int available);

    const std::optional<Avatar>& child() const { return child_; }
    bool showsGrid() const;
    // The candidates shown, in order.
    QList<Activity> candidates() const;
    QuickFilter quickFilter() const { return proxy_->quickFilter(); }
    bool hasNewItemTile() const;
    InputField* searchField() const { return search_; }
    LazyCardGrid* grid() const { return grid_; }

    // The candidate made from a template for the child.
    Activity candidateFrom(const ActivityTemplate& activityTemplate) const;
    Activity blankActivity() const;
    // The new-item tile's caption: empty for a blank search, else " for " and the quoted text.
    QString tileCaption() const;

    void setQuickFilter(QuickFilter filter);
    // Adds the candidate and closes with it once written; a failure keeps the dialog.
    QCoro::Task<Outcome<void>> onPressedIWantThis(
        Activity candidate, MobilePreviewActivity* preview = nullptr);
    QCoro::Task<Outcome<void>> onPressedIHaveDoneThis(Activity candidate, MobilePreviewActivity* preview);
    QCoro::Task<Outcome<void>> onPressedAddNewActivity();
    QCoro::Task<void> openPreview(Activity candidate);

    void dispose() override;

Q_SIGNALS:
    // Once, when the dialog closes: the added activity, true, or nothing.
    void closedWith(std::optional<QVariant> result);

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    void setAvatar(const std::optional<QList<Avatar>>& avatars);
    void setListOfActivityTemplates(const QList<ActivityTemplate>& templates);
    void setAvatarActivities(const QList<Activity>& activities);
    void filter();
    QWidget* cell(int cell, int width);
    QWidget* newItemTile(int width);
    QWidget* previewActions(MobilePreviewActivity& preview, const Activity& candidate);
    void buildFilterBar();
    void finish(std::optional<QVariant> result);

    const ActivityEditorServices& s_;
    const QString avatarId_;
    std::optional<Avatar> child_;
    QList<ActivityTemplate> templates_;
    QList<Activity> today_;
    std::optional<ActivityTemplatesProxy::RecentUse> recentUse_;
    StreamSubscription recentSubscription_;
    bool filtered_ = false;
    bool closed_ = false;
    bool busy_ = false;

    ValueStreamController<QList<Avatar>>::Handle avatarsListener_;
    ValueStreamController<QList<ActivityTemplate>>::Handle templatesListener_;
    bool listening_ = false;

    std::unique_ptr<ActivityTemplatesModel> model_;
    std::unique_ptr<ActivityTemplatesProxy> proxy_;
    QStackedWidget* stack_ = nullptr;
    InputField* search_ = nullptr;
    LazyCardGrid* grid_ = nullptr;
    QWidget* filterBar_ = nullptr;
    QList<NumberedOutlinedButtonNew*> pills_;
};

} // namespace zentavo
