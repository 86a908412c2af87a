#pragma once

#include "model/bonus.h"
#include "model/reward.h"
#include "support/ui/feature_screen_rig.h"
#include "ui/bonuses_and_rewards/bonuses_and_rewards_services.h"

#include <memory>
#include <optional>

namespace zentavo {

// The bonuses and rewards screens' family on the shared screen rig: the parent selected on this
// PC and the sections' services. Bonuses and rewards are put in by each test.
struct BonusesAndRewardsRig {
    BonusesAndRewardsRig();
    ~BonusesAndRewardsRig();
    BonusesAndRewardsRig(const BonusesAndRewardsRig&) = delete;
    BonusesAndRewardsRig& operator=(const BonusesAndRewardsRig&) = delete;

    // Stores the record under its id and waits until the hub lists it.
    void putBonus(const Bonus& bonus);
    void putReward(const Reward& reward);
    static Bonus bonus(const QString& id, const QString& name, qint64 tokens, qint64 gems);
    static Reward reward(const QString& id, const QString& name, qint64 tokens, qint64 gems);
    QList<Bonus> storedBonuses() const;
    QList<Reward> storedRewards() const;
    std::optional<Bonus> storedBonus(const QString& id) const;
    // The next write under the account's collection fails.
    void failNextWrite(const QString& collection);
    bool settle(const std::function<bool()>& condition) { return screen.settle(condition); }

    FeatureScreenRig screen;
    std::unique_ptr<BonusesAndRewardsServices> services;
};

} // namespace zentavo
