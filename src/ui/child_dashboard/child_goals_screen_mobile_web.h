#pragma once

#include "foundation/outcome.h"
#include "foundation/unlocked_goal_status.h"
#include "foundation/value_stream_controller.h"
#include "model/activity_reward.h"
#include "model/avatar.h"
#include "model/goal.h"
#include "model/unlocked_goal.h"
#include "widgets/state/base_state.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QPointer>

#include <memory>
#include <optional>

class QLabel;
class QStackedLayout;
class QVBoxLayout;

namespace zentavo {

class ScreenFrame;

struct ChildGoalsServices;
class MaterialTabsNew;
template <class T> class HighlightGridView;

// The goals tab of the child's dashboard: the goals a parent set for the child, cheapest
// first, each unlocked with gems, and the goals already unlocked with their state, filtered by
// state. Unlocking asks for confirmation, spends the gems and waits for a parent; a refusal or
// a failure tells the child why, and nothing else happens.
class ChildGoalsScreenMobileWeb : public BaseState {
    Q_OBJECT

public:
    ChildGoalsScreenMobileWeb(
        const ChildGoalsServices& services, QString avatarId, QWidget* parent = nullptr);
    ~ChildGoalsScreenMobileWeb() override;

    static bool isAffordable(const Goal& goal, const std::optional<ActivityReward>& balance);

    // Null until known.
    const std::optional<QList<Goal>>& goals() const { return goals_; }
    const std::optional<QList<UnlockedGoal>>& shownUnlockedGoals() const { return shown_; }
    int countOf(UnlockedGoalStatus status) const { return counts_.value(int(status), 0); }
    std::optional<UnlockedGoalStatus> filter() const { return filter_; }
    int selectedTab() const { return tab_; }
    bool showsContent() const;
    MaterialTabsNew* tabs() const { return tabs_; }
    // The grid of the shown unlocked goals; nullptr before the content is built.
    HighlightGridView<UnlockedGoal>* unlockedGrid() const { return unlockedGrid_; }

    void updateFilter(std::optional<UnlockedGoalStatus> status, bool forceUpdate = false);
    // The unlock of a goal tile's button.
    [[nodiscard]] QCoro::Task<Outcome<void>> unlock(Goal goal);
    void selectTab(int index);

    void dispose() override;

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    void setGoals(const QList<Goal>& goals);
    void setUnlockedGoals(const QList<UnlockedGoal>& goals);
    QWidget* content();
    QWidget* childTopBar();
    QWidget* goalsPage();
    QWidget* unlockedPage();
    void refreshGoals();
    // The goals tab without a goal for the child.
    QWidget* noGoalsYet();
    void refreshUnlocked();
    void preview(const Goal& goal);

    const ChildGoalsServices& s_;
    QString avatarId_;
    std::optional<Avatar> child_;
    std::optional<QList<Goal>> goals_;
    std::optional<QList<UnlockedGoal>> unlocked_;
    std::optional<QList<UnlockedGoal>> shown_;
    QHash<int, int> counts_;
    std::optional<UnlockedGoalStatus> filter_;
    std::optional<ActivityReward> balance_;
    int tab_ = 0;
    ScreenFrame* frame_ = nullptr;
    QWidget* content_ = nullptr;
    MaterialTabsNew* tabs_ = nullptr;
    // The two tabs' pages live as long as the screen: the tab bar only lends them a place, so
    // a goal unlocked a moment ago shines once, not at every return to its tab.
    QPointer<QWidget> goalsPage_;
    QPointer<QWidget> unlockedPage_;
    QVBoxLayout* goalsGrid_ = nullptr;
    QWidget* filters_ = nullptr;
    QLabel* childName_ = nullptr;
    QStackedLayout* unlockedStack_ = nullptr;
    HighlightGridView<UnlockedGoal>* unlockedGrid_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    ValueStreamController<QList<Avatar>>::Handle avatarsListener_;
    ValueStreamController<QHash<QString, ActivityReward>>::Handle balancesListener_;
    ValueStreamController<QList<Goal>>::Handle goalsListener_;
    ValueStreamController<QList<UnlockedGoal>>::Handle unlockedListener_;
    bool listening_ = false;
};

} // namespace zentavo
