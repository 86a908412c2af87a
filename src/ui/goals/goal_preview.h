#pragma once

#include "model/activity_reward.h"
#include "model/avatar.h"
#include "model/goal.h"

#include <QCoro/QCoroTask>
#include <QVariantMap>
#include <QWidget>

#include <memory>
#include <optional>

class QStackedLayout;

namespace zentavo {

class ProgressButton;
struct GoalsServices;

// A child's look at one goal: its picture, name (read aloud on a tap), cost and description,
// what the unlock leaves or how many gems are missing, and the unlock button, which runs the
// shared unlock sequence with the gems left at the press. Waits until the child's avatar and
// balance are known. Closes with true after an unlock, with nothing when the confirmation is
// declined or closed or on its own close; after a refusal it stays open.
class GoalPreview : public QWidget {
    Q_OBJECT

public:
    static constexpr QRgb unaffordableFill = 0xFF99D1F7;

    GoalPreview(const GoalsServices& services, Goal goal, QString avatarId, QWidget* parent = nullptr);
    ~GoalPreview() override;

    // Opened by name with "goalId" (a goal of the hub's list) and "avatarId"; a goal the hub does
    // not list makes nothing (logged).
    static std::unique_ptr<GoalPreview> makeNamed(
        const GoalsServices& services, const QVariantMap& arguments);

    const Goal& goal() const { return goal_; }
    // Whether the preview shows (the avatar and the balance are known) rather than the spinner.
    bool isReady() const { return avatar_.has_value() && balance_.has_value(); }
    bool canUnlock() const;
    double gemsLeft() const;
    ProgressButton* unlockButton() const { return unlock_; }

Q_SIGNALS:
    void closedWith(bool unlocked);

private:
    void setAvatars(const QList<Avatar>& avatars);
    void setBalances(const QHash<QString, ActivityReward>& balances);
    void build();
    QWidget* desktopView();
    QWidget* bottomLine();
    QCoro::Task<void> onPressedUnlock(bool canUnlock, double gemsLeft);

    const GoalsServices& s_;
    const Goal goal_;
    const QString avatarId_;
    std::optional<Avatar> avatar_;
    std::optional<ActivityReward> balance_;
    QStackedLayout* stack_ = nullptr;
    QWidget* shown_ = nullptr;
    ProgressButton* unlock_ = nullptr;
    bool unlocking_ = false;
};

} // namespace zentavo
