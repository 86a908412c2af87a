#pragma once

#include "foundation/value_stream_controller.h"
#include "model/avatar.h"
#include "model/goal.h"
#include "model/unlocked_goal.h"
#include "ui/goals/goals_screen_arguments.h"
#include "widgets/state/base_state.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <optional>

namespace zentavo {

class ScreenFrame;

struct GoalsServices;
class MaterialTabsNew;
template <class T> class AdvancedTableWidget;

// The parent's goals section: the account's goals (what a child redeems with gems, for whom, at
// which cost, how many are left), added and edited in the goal editor, and the children's
// unlock requests, approved, rejected with a refund, provided or undone without confirmation.
class GoalsScreenMobileWeb : public BaseState {
    Q_OBJECT

public:
    GoalsScreenMobileWeb(const GoalsServices& services,
        std::optional<GoalsScreenArguments> arguments = std::nullopt, QWidget* parent = nullptr);
    ~GoalsScreenMobileWeb() override;

    // The rebuilt screen's arguments: the tabs move to the new initial tab.
    void setArguments(std::optional<GoalsScreenArguments> arguments);

    bool showsContent() const;
    int selectedTab() const { return tab_; }
    MaterialTabsNew* tabs() const { return tabs_; }
    // Null before the content is built.
    AdvancedTableWidget<Goal>* goalsTable() const { return goalsTable_; }
    AdvancedTableWidget<UnlockedGoal>* unlockedGoalsTable() const { return unlockedTable_; }

    // The narrow layout's card of a goal.
    QWidget* goalCard(const Goal& goal, QWidget* parent);
    // "—" when no listed avatar has the id.
    static QString childName(const QList<Avatar>& children, const QString& avatarId);

    void dispose() override;

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    void setListOfAvatars(const std::optional<QList<Avatar>>& avatars);
    QWidget* content();
    QWidget* goalsPage();
    QWidget* unlockedGoalsPage();
    QList<QWidget*> goalRow(const Goal& goal, QWidget* parent);
    QList<QWidget*> unlockedGoalRow(const UnlockedGoal& goal, QWidget* parent);
    QList<Avatar> linkedChildren(const Goal& goal) const;
    QCoro::Task<void> showGoalDialog(std::optional<Goal> goal);
    std::optional<QString> actingAvatarId() const;

    const GoalsServices& s_;
    int initialTab_ = GoalsScreenArguments::goalsTab;
    int tab_ = GoalsScreenArguments::goalsTab;
    std::optional<QList<Avatar>> children_;
    ScreenFrame* frame_ = nullptr;
    QWidget* content_ = nullptr;
    MaterialTabsNew* tabs_ = nullptr;
    // The tables live as long as the screen: the tab bar only lends them a place, so a search
    // typed in one tab is still there on coming back.
    QPointer<QWidget> goalsPage_;
    QPointer<QWidget> unlockedPage_;
    AdvancedTableWidget<Goal>* goalsTable_ = nullptr;
    AdvancedTableWidget<UnlockedGoal>* unlockedTable_ = nullptr;
    ValueStreamController<QList<Avatar>>::Handle avatarsListener_;
    bool listening_ = false;
};

} // namespace zentavo
