/*
 * Shows the unlocked goals that wait for approval, as a single goal's card or as one summary card.
 * Each delivery of the hub's goal list goes through setUnlockedGoals(), which keeps the waiting
 * goals and calls rebuild() without comparing them to the previous ones. rebuild() discards the
 * old content and chooses by count: hidden for none, one goal's card for one, a summary for more.
 * content_ holds whatever is shown, and summary_ is a second pointer to it, set only in the
 * summary case.
 */
#include "ui/parent_home/goals_for_approval_widget.h"

#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/unlocked_goal_status.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "ui/parent_home/attention_card.h"
#include "ui/parent_home/parent_home_services.h"
#include "widgets/navigation/desktop_router.h"
#include "widgets/navigation/navigation_service.h"
#include "widgets/navigation/navigator.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/material_icon_font.h"

#include <QVBoxLayout>

namespace zentavo {

namespace {
constexpr int waitingGoalsSideMargin = 24;
constexpr int waitingGoalsBottomMargin = 8;
constexpr int waitingGoalsIconSize = 20;
constexpr int waitingGoalsUnlockedGoalsTab = 1;

QString _loc(const char* key)
{
    return LocKey(QStringLiteral("goals_for_approval"), QString::fromLatin1(key)).text();
}
} // namespace

GoalsForApprovalWidget::GoalsForApprovalWidget(const ParentHomeServices& services, QWidget* parent)
    : QWidget(parent)
    , s_(services)
{
    setObjectName(QStringLiteral("GoalsForApprovalWidget"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Nothing is shown until rebuild() finds a waiting goal; it is also what shows the widget
    // again.
    hide();
    listener_ = s_.hub.streams().listOfUnlockedGoals.listen(
        this, [this](const std::optional<QList<UnlockedGoal>>& goals) {
            setUnlockedGoals(goals.value_or(QList<UnlockedGoal> {}));
        });
}

GoalsForApprovalWidget::~GoalsForApprovalWidget()
{
    // The listener is removed through s_, so the services have to live longer than this widget.
    s_.hub.streams().listOfUnlockedGoals.removeListener(listener_);
}

void GoalsForApprovalWidget::setUnlockedGoals(const QList<UnlockedGoal>& goals)
{
    QList<UnlockedGoal> waiting;
    for (const UnlockedGoal& goal : goals) {
        // Other statuses are dropped here, so the choice of card depends on waiting goals alone:
        // five unlocked goals with one waiting still give the single card.
        if (goal.status() == UnlockedGoalStatus::waiting_approval)
            waiting.append(goal);
    }
    waiting_ = std::move(waiting);
    rebuild();
}

void GoalsForApprovalWidget::rebuild()
{
    // Only content_ is deleted because summary_, when set, points to the same widget. Both are
    // cleared before the early return, otherwise summary() could hand out a deleted card.
    delete content_;
    content_ = nullptr;
    summary_ = nullptr;
    if (waiting_.isEmpty()) {
        hide();
        return;
    }
    // The handler captures this pointer by value and not the widget, so a tap depends only on the
    // holder still being alive.
    GlobalDataHolder* holder = &s_.holder;
    // Straight onto the section stream: the goals section opened on its second tab.
    const auto openUnlockedGoals = [holder] {
        holder->desktopSection().add(GlobalDataHolder::DesktopSection(DesktopRouter::goalsRoute,
            DocumentMap { { NavigationService::goalsInitialTabKey, waitingGoalsUnlockedGoalsTab } }));
    };
    const QColor blue = KitPalette::color(KitPalette::brandBlue);
    if (waiting_.size() == 1) {
        const UnlockedGoal& goal = waiting_.first();
        // The card is requested by name and may come back null, in which case the goal is shown on
        // a plain AttentionCard below.
        std::unique_ptr<QWidget> card = ScreenOpeners::shared().makeView(QStringLiteral("UnlockedGoalCard"),
            QVariantMap { { QStringLiteral("unlockedGoalId"), goal.id() } });
        if (card) {
            auto* frame = new QWidget;
            frame->setObjectName(QStringLiteral("single_goal_for_approval"));
            // The frame supplies the 24 and 8 margins that an AttentionCard brings with it, so
            // both forms of the single card line up with the rest of the column.
            auto* column = new QVBoxLayout(frame);
            column->setContentsMargins(
                waitingGoalsSideMargin, 0, waitingGoalsSideMargin, waitingGoalsBottomMargin);
            // Ownership passes from the unique_ptr to the frame, which deletes the card when
            // content_ is deleted.
            column->addWidget(card.release());
            content_ = frame;
        } else {
            // Until the goal screens' own card is there, the goal's name and state on the
            // column's card, leading to where the parent decides on it.
            auto* plain = new AttentionCard(AttentionCard::Params {
                .colour = blue,
                .icon = MaterialIconFont::icon(MaterialGlyph::accessTime, blue, waitingGoalsIconSize),
                .title = goal.fields().name,
                .titleId = QStringLiteral("single_goal_for_approval_") + goal.id(),
                .action = zentavo::title(goal.status()),
                .onTap = openUnlockedGoals,
            });
            // Same object name as the frame above, so a lookup finds the single goal whichever
            // form was built.
            plain->setObjectName(QStringLiteral("single_goal_for_approval"));
            content_ = plain;
        }
    } else {
        // Reached with two or more goals only, since the empty list has already returned.
        summary_ = new AttentionCard(AttentionCard::Params {
            .colour = blue,
            .icon = MaterialIconFont::icon(MaterialGlyph::accessTime, blue, waitingGoalsIconSize),
            .title = LocKey(QStringLiteral("goals_for_approval"), QStringLiteral("dashboard_card_title"))
                         .countText(qint64(waiting_.size())),
            .titleId = QStringLiteral("goals_for_approval::dashboard_card_title"),
            .action = _loc("dashboard_card_subtitle"),
            .onTap = openUnlockedGoals,
        });
        content_ = summary_;
    }
    // The content was made without a parent; the layout gives it to this widget, and the next
    // rebuild() still deletes it explicitly.
    layout()->addWidget(content_);
    show();
}

} // namespace zentavo

#include "moc_goals_for_approval_widget.cpp"
