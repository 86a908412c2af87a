/*
 * Assembles a child's activity card: a pressable picture, the name, the rewards and at most one
 * button. The constructor builds everything once from its own copy of the activity, so a changed
 * status needs a new card. Static helpers decide from the activity alone which button is offered
 * and how far the checklist is, and the constructor turns that decision into button parameters.
 * Work itself lies in the actions passed in by the caller; the card just starts them.
 */
#include "widgets/activity/child_style_activity_card.h"

#include "foundation/loc_key.h"
#include "widgets/activity/activity_glyph.h"
#include "widgets/activity/activity_picture.h"
#include "widgets/activity/activity_rewards.h"
#include "widgets/activity/due_time_widget.h"
#include "widgets/activity/picture_overlay.h"
#include "widgets/activity/turning_glyph.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/state/async_action.h"
#include "widgets/text/markdown_one_line.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zentavo {

namespace {

QString globalText(const char* key)
{
    return LocKey(QStringLiteral("global"), QString::fromLatin1(key)).text();
}

// A white replay mark on an orange circle: the activity came back rejected.
QWidget* rejectedMark(int size)
{
    // The radius is half the side, which makes a circle, and the glyph is 8 smaller than it: a
    // mark of 22 carries a glyph of 14.
    auto* circle = new RoundedBox(KitPalette::color(KitPalette::orange), std::nullopt, size / 2.0);
    circle->setFixedSize(size, size);
    auto* layout = new QHBoxLayout(circle);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(
        MaterialIconFont::label(ActivityGlyph::replay, Qt::white, size - 8), 0, Qt::AlignCenter);
    circle->setObjectName(QStringLiteral("rejected_mark"));
    return circle;
}

} // namespace

// A task that succeeds at once, used in place of an action the caller did not supply, so that
// pressing the button still has something to await.
QCoro::Task<Outcome<void>> nothingToDo()
{
    co_return Outcome<void>();
}

ChildStyleActivityCard::ChildStyleActivityCard(
    Activity activity, Actions actions, const TimeService& time, QWidget* parent)
    : RoundedBox(Qt::white, KitPalette::color(KitPalette::lightBorder), 16, parent)
    , activity_(std::move(activity))
    , actions_(std::move(actions))
{
    const QString name = activity_.instance().displayName();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(0);
    // pictureArea reads the stored activity, so it relies on the member initialisers above having
    // run. The stretch of 1 gives the picture the height the other rows leave over.
    column->addWidget(pictureArea(time), 1);
    column->addSpacing(8);

    auto* title = new QHBoxLayout;
    title->setSpacing(6);
    if (activity_.status() == ActivityStatusEnum::rejected)
        title->addWidget(rejectedMark(22));
    // Markdown is switched off because the name is plain text; characters such as asterisks should
    // appear as typed.
    title->addWidget(new MarkdownOneLine(
                         { .id = name + QStringLiteral("_activity_name"), .text = name, .markdown = false }),
        1);
    column->addLayout(title);
    column->addSpacing(8);
    rewards_ = new ActivityRewards(activity_, RewardSizeEnum::NORMAL, true, time);
    column->addWidget(rewards_);
    column->addSpacing(8);

    // Plain lambdas around the caller's tasks: each task's frame keeps its own copy of the
    // activity, whatever happens to this card meanwhile.
    const auto run = [activity = activity_](const ActivityCardAction& action) -> AsyncAction {
        return [action, activity] { return action ? action(activity) : nothingToDo(); };
    };
    // Starts without an id, and the switch fills it in only when there is something to offer. The
    // id is thus the sign, tested below, that a button is wanted.
    ProgressButton::Params button;
    switch (offerFor(activity_)) {
    case Offer::undo:
        button = { .id = QStringLiteral("tid_undo_") + name,
            .onPressedAsync = run(actions_.undo),
            .styles = ButtonStyles::WARNING(),
            .text = globalText("undo"),
            .icon = MaterialIconFont::icon(ActivityGlyph::undo, Qt::white) };
        break;
    case Offer::complete:
        button = { .id = QStringLiteral("tid_complete_") + name,
            .onPressedAsync = run(actions_.complete),
            .styles = ButtonStyles::GREEN(),
            .text = globalText("complete"),
            .icon = MaterialIconFont::icon(ActivityGlyph::checkCircle, Qt::white) };
        break;
    case Offer::completeChecklist: {
        // The button stays in place while entries are open, but its action differs. At 2 of 3 it
        // reads "2/3" plus the label and opens the activity, where the rest can be seen; at 3 of 3
        // it completes directly.
        const auto [done, total] = checklistCounts(activity_);
        button = { .id = QStringLiteral("tid_complete_checklist_") + name,
            .onPressedAsync = run(done == total ? actions_.complete : actions_.open),
            .styles = ButtonStyles::GREEN(),
            .text = QStringLiteral("%1/%2 %3").arg(done).arg(total).arg(globalText("complete")) };
        break;
    }
    case Offer::none:
        break;
    }
    if (button.id) {
        button_ = new ProgressButton(std::move(button));
        column->addWidget(button_);
    }
}

// A submitted activity can be taken back while it awaits approval. Rejected work is treated like
// work to do, so the child can hand it in again. Any other status gets no button.
ChildStyleActivityCard::Offer ChildStyleActivityCard::offerFor(const Activity& activity)
{
    if (activity.status() == ActivityStatusEnum::approval_required)
        return Offer::undo;
    if (activity.isToDo() || activity.status() == ActivityStatusEnum::rejected)
        return activity.instance().checklist().isEmpty() ? Offer::complete : Offer::completeChecklist;
    return Offer::none;
}

// Returns done first, then total. An entry whose flag is unset counts as open: true, false and
// unset give 1 of 3. An empty list would give 0 of 0, but offerFor sends such activities to the
// plain complete button.
std::pair<int, int> ChildStyleActivityCard::checklistCounts(const Activity& activity)
{
    const auto& list = activity.instance().checklist();
    int done = 0;
    for (const auto& entry : list) {
        if (entry.second().value_or(false))
            ++done;
    }
    return { done, static_cast<int>(list.size()) };
}

// The same rule as ActivityTableCells::hasConsequence; change both together, or card and table
// would disagree about an activity.
bool ChildStyleActivityCard::hasConsequence(const Activity& activity)
{
    return activity.consequencesModeRuleId().has_value()
        || activity.fields().consequencesNoRewards.value_or(false);
}

// Creates the picture, lays either the due line or a status mark over it, and wraps the result in
// a pressable area. The due line exists only while the activity is not complete, so its member is
// assigned in that branch alone.
QWidget* ChildStyleActivityCard::pictureArea(const TimeService& time)
{
    const bool complete = activity_.isComplete();
    picture_ = new ActivityPicture(
        { .image = activity_.instance().fields().img, .radius = 16, .brokenIconSize = 32, .grey = complete });
    auto* overlay = new PictureOverlay(picture_);
    if (!complete) {
        due_ = new DueTimeWidget(AppStyleEnum::CHILD_STYLE, activity_.fields().timeSlot,
            activity_.fields().createdAt, hasConsequence(activity_), time);
        overlay->setBottom(due_, 6);
    } else {
        // A glyph of 32 with margins of 8 on both sides makes 48, so a radius of 24 rounds the
        // white backing into a circle.
        auto* mark = new RoundedBox(Qt::white, std::nullopt, 24);
        auto* layout = new QHBoxLayout(mark);
        layout->setContentsMargins(8, 8, 8, 8);
        // Complete covers both handed in and settled work; the turning clock with its tooltip
        // marks the first, the still tick the rest.
        if (activity_.status() == ActivityStatusEnum::approval_required) {
            auto* clock
                = new TurningGlyph(ActivityGlyph::accessTime, KitPalette::color(KitPalette::pink), 32, 3000);
            clock->setToolTip(
                LocKey(QStringLiteral("mobile_preview_activity"), QStringLiteral("waiting_for_approval"))
                    .text());
            clock->setObjectName(QStringLiteral("waiting_clock"));
            layout->addWidget(clock);
        } else {
            QLabel* tick = MaterialIconFont::label(
                ActivityGlyph::checkCircle, KitPalette::color(KitPalette::tickGreen), 32);
            tick->setObjectName(QStringLiteral("approved_tick"));
            layout->addWidget(tick);
        }
        overlay->setCentre(mark);
    }
    auto* well = new InkWellT(
        overlay,
        [this] {
            // Without an open action a press does nothing. Unlike the button, which holds copies,
            // this reads the card's members when pressed, so it is tied to the card through the
            // context argument. The empty handler ignores the outcome.
            if (actions_.open)
                runAsyncActionFor(
                    this, [this] { return actions_.open(activity_); }, [](const Outcome<void>&) {});
        },
        QStringLiteral("tid_activity_image_") + activity_.instance().displayName());
    well->setBorderRadius(16);
    return well;
}

} // namespace zentavo

#include "moc_child_style_activity_card.cpp"
