/*
 * Shows the parent which of today's activities wait for approval, and takes no room when there are
 * none. Each list from the hub's stream is filtered into waiting_, and rebuild() then replaces the
 * content: one waiting activity gets its own card with buttons to reject or approve, several get a
 * summary card that opens the activities list. Rejecting calls the activity service directly,
 * while approving opens a sheet.
 */
#include "ui/parent_home/activities_for_approval_widget.h"

#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "foundation/string_extensions.h"
#include "foundation/toast_sink.h"
#include "hub/selected_dependencies_service.h"
#include "services/activity_service.h"
#include "ui/parent_home/attention_card.h"
#include "ui/parent_home/parent_home_services.h"
#include "widgets/activity/activity_stateless_widgets.h"
#include "widgets/activity/general_activity_card.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/navigation/navigation_service.h"
#include "widgets/navigation/navigator.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zentavo {

namespace {
constexpr int waitingActivitiesSideMargin = 24;
constexpr int waitingActivitiesBottomMargin = 8;
constexpr int waitingActivitiesButtonHeight = 36;
constexpr int waitingActivitiesButtonGap = 8;
constexpr int waitingActivitiesIconSize = 20;
constexpr char32_t waitingActivitiesReplayGlyph = 0xe042;

QString waitingActivitiesText(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

QString waitingActivitiesKeyId(const char* page, const char* key)
{
    return QString::fromLatin1(page) + QStringLiteral("::") + QString::fromLatin1(key);
}

} // namespace

// Starts hidden and listens last, when the layout that rebuild() adds to already exists. The
// services are used again by the button handlers and the destructor. A missing list from the
// stream is treated as an empty one.
ActivitiesForApprovalWidget::ActivitiesForApprovalWidget(const ParentHomeServices& services, QWidget* parent)
    : QWidget(parent)
    , s_(services)
{
    setObjectName(QStringLiteral("ActivitiesForApprovalWidget"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    hide();
    listener_ = s_.hub.streams().todaysActivities.listen(
        this, [this](const std::optional<QList<Activity>>& activities) {
            setTodayActivities(activities.value_or(QList<Activity> {}));
        });
}

// The listener captures this widget, so it has to be taken off the stream before the widget is
// gone.
ActivitiesForApprovalWidget::~ActivitiesForApprovalWidget()
{
    *alive_ = false;
    s_.hub.streams().todaysActivities.removeListener(listener_);
}

// Keeps the stream's order. Of five activities with two waiting, waiting_ holds those two and the
// summary is shown; when one of them is settled, the next list brings the single card.
void ActivitiesForApprovalWidget::setTodayActivities(const QList<Activity>& activities)
{
    QList<Activity> waiting;
    for (const Activity& activity : activities) {
        if (activity.status() == ActivityStatusEnum::approval_required)
            waiting.append(activity);
    }
    waiting_ = std::move(waiting);
    rebuild();
}

// The filters handed to the activities screen: no child is singled out, and the status is preset
// to the one this widget filters by, so the list opens on the activities counted here.
DocumentMap ActivitiesForApprovalWidget::summaryArguments()
{
    return DocumentMap {
        { QStringLiteral("childFilter"), nullptr },
        { QStringLiteral("defaultStatusFilter"),
            DocumentList { valueName(ActivityStatusEnum::approval_required) } },
    };
}

// Starts from nothing on each call, even if the list is unchanged, so pointers to the old card or
// its buttons must not be kept. summary_ is either null or the same widget as content_, which is
// why only content_ is deleted and both are reset.
void ActivitiesForApprovalWidget::rebuild()
{
    delete content_;
    content_ = nullptr;
    summary_ = nullptr;
    if (waiting_.isEmpty()) {
        hide();
        return;
    }
    if (waiting_.size() == 1) {
        content_ = singleCard(waiting_.first());
    } else {
        const QColor pink = KitPalette::color(KitPalette::pink);
        summary_ = new AttentionCard(AttentionCard::Params {
            .colour = pink,
            .icon = MaterialIconFont::icon(MaterialGlyph::accessTime, pink, waitingActivitiesIconSize),
            .title = LocKey(QStringLiteral("activities_for_approval"), QStringLiteral("dashboard_card_title"))
                         .countText(qint64(waiting_.size())),
            .titleId = waitingActivitiesKeyId("activities_for_approval", "dashboard_card_title"),
            .action = waitingActivitiesText("activities_for_approval", "dashboard_card_subtitle_new"),
            .onTap = [] { NavigationService::instance().navigateToActivities(summaryArguments()); },
        });
        content_ = summary_;
    }
    // Adding it to the layout also makes this widget its parent, which ties its lifetime to this
    // one unless rebuild() deletes it earlier.
    layout()->addWidget(content_);
    show();
}

// The acting avatar and the list of avatars are read from the streams once, here, and the reject
// button keeps those copies. A later change of avatar reaches the button only when the card is
// built again.
QWidget* ActivitiesForApprovalWidget::singleCard(const Activity& activity)
{
    const HubStreams& streams = s_.hub.streams();
    const std::optional<Avatar> actor = streams.selectedAvatar.currentValue();
    const QList<Avatar> avatars = streams.listOfAvatars.currentValue().value_or(QList<Avatar> {});

    auto* frame = new QWidget;
    frame->setObjectName(QStringLiteral("single_activity_for_approval"));
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(
        waitingActivitiesSideMargin, 0, waitingActivitiesSideMargin, waitingActivitiesBottomMargin);
    column->setSpacing(waitingActivitiesButtonGap);
    column->addWidget(new GeneralActivityCard(avatars, activity, s_.time));

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(waitingActivitiesButtonGap);
    auto* rejectButton = new ProgressButton(ProgressButton::Params {
        .id = waitingActivitiesKeyId("global", "reject"),
        .onPressedAsync = [this, activity, actor, avatars] { return reject(activity, actor, avatars); },
        .styles = ButtonStyles::WARNING(),
        .text = waitingActivitiesText("global", "reject"),
        .icon = MaterialIconFont::icon(
            waitingActivitiesReplayGlyph, KitPalette::color(KitPalette::white), waitingActivitiesIconSize),
        .height = waitingActivitiesButtonHeight,
    });
    auto* approveButton = new ProgressButton(ProgressButton::Params {
        .id = waitingActivitiesKeyId("global", "approve"),
        .onPressedAsync = [this, activity] { return approve(activity); },
        .styles = ButtonStyles::PINK(),
        .text = waitingActivitiesText("global", "approve"),
        .icon = MaterialIconFont::icon(
            MaterialGlyph::accessTime, KitPalette::color(KitPalette::white), waitingActivitiesIconSize),
        .height = waitingActivitiesButtonHeight,
    });
    buttons->addWidget(rejectButton, 1);
    buttons->addWidget(approveButton, 1);
    column->addLayout(buttons);
    return frame;
}

// The parameters are taken by value so that they live in the coroutine itself. A new list from the
// stream can delete the card, and with it the button's lambda and its captures, while the service
// is still working. For the same reason nothing after the await uses this widget.
QCoro::Task<Outcome<void>> ActivitiesForApprovalWidget::reject(
    Activity activity, std::optional<Avatar> actor, QList<Avatar> avatars)
{
    ActivityService& service = s_.activities;
    // The pointer leads into the coroutine's own copy of the avatar, so it stays valid during the
    // wait; it is null when no avatar is selected.
    const Outcome<void> outcome
        = co_await service.rejectActivity(activity, actor ? &*actor : nullptr, avatars);
    if (outcome.ok()) {
        ToastSink::show(
            StringExtensions::inject(waitingActivitiesText("activity_mobile_widget", "activity_rejected_new"),
                activity.instance().displayName()));
    } else {
        // The log gets the technical error, while the parent sees a translated text with the
        // activity's name.
        LogService::instance().warnN(
            QStringLiteral("Rejecting an activity failed: ") + outcome.error().toString());
        ToastSink::show(
            StringExtensions::inject(waitingActivitiesText("parent_home", "error_activity_not_rejected"),
                activity.instance().displayName()),
            ToastType::ERROR);
    }
    co_return outcome;
}

// Opens the bonuses sheet for the activity and waits until it returns. The sheet's result is not
// evaluated: the button gets success even when the sheet was closed without approving. What is
// shown here changes only when the stream delivers a new list.
QCoro::Task<Outcome<void>> ActivitiesForApprovalWidget::approve(Activity activity)
{
    // Named outside the awaited expression (GCC keeps literal arrays of such temporaries badly).
    const QString view = QStringLiteral("ChooseBonusesView");
    // The record itself: today's occurrence of a schedule has no id and no document until it is
    // completed.
    const QVariantMap arguments { { QStringLiteral("activity"), QVariant::fromValue(activity) },
        { QStringLiteral("activityId"), activity.id().value_or(QString()) },
        { QStringLiteral("approveAtOnce"), true } };
    const std::optional<QVariant> result = co_await ScreenOpeners::shared().openView(
        this, view, arguments, ScreenOpeners::Presentation::modalSheet);
    Q_UNUSED(result);
    co_return Outcome<void>::success();
}

} // namespace zentavo

#include "moc_activities_for_approval_widget.cpp"
