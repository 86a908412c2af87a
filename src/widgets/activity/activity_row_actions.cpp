/*
 * Makes the approve, reject and complete buttons for table cells and cards, and runs the work
 * behind them. Approving or completing one activity opens the bonuses sheet, whereas rejecting and
 * approving all call the activity service directly and report by toast. Each button's callback
 * holds copies of the activity data but a plain pointer to this object, which must therefore stay
 * alive for as long as a button can be pressed.
 */
#include "widgets/activity/activity_row_actions.h"

#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "foundation/string_extensions.h"
#include "foundation/toast_sink.h"
#include "hub/selected_dependencies_service.h"
#include "model/bonus.h"
#include "services/activity_service.h"
#include "services/mobile_app_rating_service.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/material_icon_font.h"

#include <QHBoxLayout>

#include <vector>

namespace zentavo {

namespace {

constexpr int actionsIconSize = 18;
constexpr char32_t actionsReplayGlyph = 0xe042;
constexpr char32_t actionsTickedCircleGlyph = 0xe86c;

QIcon actionsWhiteIcon(char32_t glyph)
{
    return MaterialIconFont::icon(glyph, KitPalette::color(KitPalette::white), actionsIconSize);
}

// approval_required is not open: actionCell() handles it in a branch of its own.
bool actionsIsOpen(ActivityStatusEnum status)
{
    return status == ActivityStatusEnum::due || status == ActivityStatusEnum::in_progress
        || status == ActivityStatusEnum::nearly_done || status == ActivityStatusEnum::rejected;
}

QHBoxLayout* actionsRow(QWidget* cell)
{
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    return row;
}

} // namespace

ActivityRowActions::ActivityRowActions(ActivityService& activities, SelectedDependenciesService& hub,
    MobileAppRatingService* rating, QWidget* host)
    : activities_(activities)
    , hub_(hub)
    , rating_(rating)
    , host_(host)
{
}

// Joins the two parts into one id, for example "global" and "reject" into "global::reject".
QString ActivityRowActions::keyId(const char* page, const char* key)
{
    return QString::fromLatin1(page) + QStringLiteral("::") + QString::fromLatin1(key);
}

QString ActivityRowActions::text(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

// Starts the popup and returns without waiting for it to close. The lambda captures nothing
// because the temporary closure is gone after this statement, while the coroutine may still be
// suspended.
void ActivityRowActions::openInPopup(QWidget* context, QString view, QVariantMap arguments)
{
    // Everything the coroutine reads is a parameter, copied into its frame.
    [](QWidget* on, QString name, QVariantMap args) -> QCoro::Task<void> {
        co_await ScreenOpeners::shared().openView(on, name, args, ScreenOpeners::Presentation::popup);
    }(context, std::move(view), std::move(arguments));
}

void ActivityRowActions::preview(const Activity& activity) const
{
    // The record goes along: an occurrence of a schedule has no stored document to read.
    openInPopup(host_, QStringLiteral("MobilePreviewActivity"),
        { { QStringLiteral("activity"), QVariant::fromValue(activity) },
            { QStringLiteral("activityId"), activity.id().value_or(QString()) },
            { QStringLiteral("showAssignees"), true } });
}

// Returns success however the sheet ends, including when it is closed without a choice, so
// awaiting this tells the caller only that the sheet is finished, not that the activity was
// approved.
QCoro::Task<Outcome<void>> ActivityRowActions::approveWithBonus(Activity activity) const
{
    // The record itself: today's occurrence of a schedule has no id and no document until it is
    // completed.
    const QVariantMap arguments { { QStringLiteral("activity"), QVariant::fromValue(activity) },
        { QStringLiteral("activityId"), activity.id().value_or(QString()) },
        { QStringLiteral("approveAtOnce"), true } };
    const std::optional<QVariant> result = co_await ScreenOpeners::shared().openView(
        host_, QStringLiteral("ChooseBonusesView"), arguments, ScreenOpeners::Presentation::modalSheet);
    Q_UNUSED(result);
    co_return Outcome<void>::success();
}

QCoro::Task<Outcome<void>> ActivityRowActions::completeWithBonus(Activity activity, bool manager) const
{
    // Required evidence stops only those who are not managers; a manager goes on to the bonuses
    // sheet. The refusal returns success as well, so the toast is its only sign.
    if (activity.instance().fields().requireEvidence && !manager) {
        ToastSink::show(text("global", "error_message_evidence_required_can_be_uploaded_only_on_mobile"),
            ToastType::ERROR);
        co_return Outcome<void>::success();
    }
    co_return co_await approveWithBonus(std::move(activity));
}

// The parameters are taken by value because the coroutine outlives the call: the actor pointer
// handed to the service points into this frame's copy, and the activity's name is read after the
// wait.
QCoro::Task<Outcome<void>> ActivityRowActions::reject(
    Activity activity, std::optional<Avatar> actor, QList<Avatar> avatars) const
{
    ActivityService& service = activities_;
    const Outcome<void> outcome
        = co_await service.rejectActivity(activity, actor ? &*actor : nullptr, avatars);
    const QString name = activity.instance().displayName();
    if (outcome.ok()) {
        ToastSink::show(
            StringExtensions::inject(text("activity_mobile_widget", "activity_rejected_new"), name));
    } else {
        // The error's details go to the log alone; the user sees a message with the activity's
        // name, and the caller still receives the failed outcome.
        LogService::instance().warnN(
            QStringLiteral("Rejecting an activity failed: ") + outcome.error().toString());
        ToastSink::show(StringExtensions::inject(text("parent_home", "error_activity_not_rejected"), name),
            ToastType::ERROR);
    }
    co_return outcome;
}

// Approves the whole list, reports the totals, may show a rating prompt and finally calls done. An
// empty list approves nothing and shows no totals, yet still goes through the prompt check and
// done.
QCoro::Task<ActivityRowActions::ApprovalResult> ActivityRowActions::approveAll(
    QList<Activity> activities, Viewer viewer, std::function<void()> done) const
{
    // Nothing of this object is read after the waits: the host may have closed.
    const QPointer<QWidget> host = host_;
    ActivityService& service = activities_;
    MobileAppRatingService* rating = rating_;
    // Read once, so that the whole batch is approved against the same bonuses; a stream without a
    // value yet gives an empty list.
    const QList<Bonus> bonuses = hub_.streams().listOfBonuses.currentValue().value_or(QList<Bonus> {});
    // QCoro tasks start running as soon as they are created, so the first loop sets all approvals
    // going and the second only collects their outcomes. A failure is counted and the remaining
    // approvals are still awaited.
    std::vector<QCoro::Task<Outcome<void>>> approvals;
    // The actor pointer refers to this coroutine's own copy of the viewer, which lives until the
    // last approval has been awaited.
    for (const Activity& activity : activities)
        approvals.push_back(service.approveActivity(activity, viewer.actor ? &*viewer.actor : nullptr,
            bonuses, viewer.accountId, viewer.manager, viewer.avatars));
    ApprovalResult result;
    for (QCoro::Task<Outcome<void>>& approval : approvals) {
        const Outcome<void> outcome = co_await std::move(approval);
        if (outcome.ok())
            ++result.approved;
        else
            ++result.failed;
    }
    // Approvals carry on if the host closes meanwhile; only the messages are dropped. With five
    // activities and one failure, both toasts appear, one counting 4 and the other 1.
    if (host) {
        if (result.approved > 0)
            ToastSink::show(
                LocKey(QStringLiteral("activity_mobile_widget"), QStringLiteral("n_activity_approved"))
                    .countText(qint64(result.approved)));
        if (result.failed > 0)
            ToastSink::show(
                LocKey(QStringLiteral("child_details"), QStringLiteral("error_n_activities_not_approved"))
                    .countText(qint64(result.failed)),
                ToastType::ERROR);
    }
    if (rating) {
        if (host) {
            const AppRatingPromptType prompt = co_await rating->checkForAppRatingPrompt();
            // The host is tested again because it may have closed while the prompt check was
            // waiting.
            if (host && prompt != AppRatingPromptType::NONE) {
                const QString view = prompt == AppRatingPromptType::INITIAL
                    ? QStringLiteral("InitialAppRatingPrompt")
                    : QStringLiteral("FollowUpAppRatingPrompt");
                co_await ScreenOpeners::shared().openView(
                    host, view, QVariantMap {}, ScreenOpeners::Presentation::popup);
            }
        }
        // Outside the host test, so the approvals are counted even after the screen has closed.
        // The prompt check above runs before this batch is added.
        if (result.approved > 0) {
            const Outcome<void> counted = co_await rating->addApprovedActivitiesCount(result.approved);
            Q_UNUSED(counted);
        }
    }
    // Runs last, after any prompt has been dealt with, and also when some approvals failed; a
    // closed host gets no call.
    if (host && done)
        done();
    co_return result;
}

// A width of 0 means no fixed width, leaving it to the layout. The actor and avatars are copied
// into the callback, so the viewer need not outlive this call.
QWidget* ActivityRowActions::rejectButton(
    const Activity& activity, const Viewer& viewer, int height, int width) const
{
    return new ProgressButton(ProgressButton::Params {
        .id = keyId("global", "reject"),
        .onPressedAsync = [this, activity, actor = viewer.actor,
                              avatars = viewer.avatars] { return reject(activity, actor, avatars); },
        .styles = ButtonStyles::WARNING(),
        .text = text("global", "reject"),
        .icon = actionsWhiteIcon(actionsReplayGlyph),
        .height = height,
        .width = width > 0 ? std::optional<int>(width) : std::nullopt,
    });
}

QWidget* ActivityRowActions::approveButton(const Activity& activity, int height, int width) const
{
    // Pressing this does not approve directly: it opens the bonuses sheet through
    // approveWithBonus(), with approveAtOnce set.
    return new ProgressButton(ProgressButton::Params {
        .id = keyId("global", "approve"),
        .onPressedAsync = [this, activity] { return approveWithBonus(activity); },
        .styles = ButtonStyles::PINK(),
        .text = text("global", "approve"),
        .icon = actionsWhiteIcon(MaterialGlyph::accessTime),
        .height = height,
        .width = width > 0 ? std::optional<int>(width) : std::nullopt,
    });
}

// The cell is returned even when it holds no button, for instance for approval_required seen by
// someone who is not a manager, or for an approved activity. The stretches on both sides keep the
// buttons centred.
QWidget* ActivityRowActions::actionCell(const Activity& activity, const Viewer& viewer, QWidget* parent) const
{
    auto* cell = new QWidget(parent);
    QHBoxLayout* row = actionsRow(cell);
    row->addStretch(1);
    // Approving and rejecting are a manager's; anyone else keeps completing.
    if (activity.status() == ActivityStatusEnum::approval_required && viewer.manager) {
        row->addWidget(rejectButton(activity, viewer, 32, 92));
        row->addWidget(approveButton(activity, 32, 92));
    } else if (actionsIsOpen(activity.status())) {
        const bool manager = viewer.manager;
        row->addWidget(new ProgressButton(ProgressButton::Params {
            .id = keyId("global", "complete"),
            .onPressedAsync = [this, activity, manager] { return completeWithBonus(activity, manager); },
            .styles = ButtonStyles::PRIMARY_GREEN(),
            .text = text("global", "complete"),
            .icon = actionsWhiteIcon(actionsTickedCircleGlyph),
            .height = 32,
            .width = 112,
        }));
    }
    row->addStretch(1);
    return cell;
}

// Does not look at the status, so the caller decides which activities may be rejected; without a
// manager the cell stays empty.
QWidget* ActivityRowActions::rejectCell(const Activity& activity, const Viewer& viewer, QWidget* parent) const
{
    auto* cell = new QWidget(parent);
    QHBoxLayout* row = actionsRow(cell);
    row->addStretch(1);
    if (viewer.manager)
        row->addWidget(rejectButton(activity, viewer, 32, 92));
    row->addStretch(1);
    return cell;
}

// Unlike the cells above, this returns nullptr when there is nothing to offer, so callers must
// test the result before placing it.
QWidget* ActivityRowActions::cardButtons(
    const Activity& activity, const Viewer& viewer, QWidget* parent) const
{
    if (activity.status() != ActivityStatusEnum::approval_required || !viewer.manager)
        return nullptr;
    auto* cell = new QWidget(parent);
    QHBoxLayout* row = actionsRow(cell);
    // No fixed width and an equal stretch make the two buttons share the card's width evenly.
    row->addWidget(rejectButton(activity, viewer, 36, 0), 1);
    row->addWidget(approveButton(activity, 36, 0), 1);
    return cell;
}

QWidget* ActivityRowActions::approveAllButton(
    QList<Activity> activities, const Viewer& viewer, std::function<void()> done, QWidget* parent) const
{
    // The button keeps the list and viewer it was built with, so a changed list needs a new
    // button. It reports success whatever happened, since approveAll() shows the failures itself
    // and its counts are not used here.
    auto* button = new ProgressButton(
        ProgressButton::Params {
            .id = keyId("global", "approve_all"),
            .onPressedAsync = [this, activities, viewer, done]() -> QCoro::Task<Outcome<void>> {
                co_await approveAll(activities, viewer, done);
                co_return Outcome<void>::success();
            },
            .styles = ButtonStyles::PINK(),
            .text = text("global", "approve_all"),
            .height = 28,
            .width = 92,
        },
        parent);
    return button;
}

} // namespace zentavo
