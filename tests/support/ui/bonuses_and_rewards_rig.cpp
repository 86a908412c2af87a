/*
 * Builds the bonuses and rewards screens' services on the shared rig and lets a test write
 * records, read them back and make a write fail. Records go in as account documents and come back
 * through the hub's streams, which the put methods wait on. The stored readers go to the store
 * itself, so they show what a screen saved without waiting for the hub. A delivery that does not
 * come ends the run with qFatal.
 */
#include "support/ui/bonuses_and_rewards_rig.h"

#include "cloud/fault_injector.h"
#include "foundation/log_service.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"

#include <algorithm>

namespace zentavo {

BonusesAndRewardsRig::BonusesAndRewardsRig()
{
    SelectedDependenciesService& hub = screen.startWithParent();
    services = std::make_unique<BonusesAndRewardsServices>(BonusesAndRewardsServices {
        .hub = hub,
        .holder = screen.pins.holder(),
        .time = screen.pins.time(),
        .bonuses = *screen.pins.hub.bonuses,
        .rewards = *screen.pins.hub.rewards,
        .log = LogService::instance(),
    });
    // Waits for a first value on both streams, not for entries: an account with no bonuses still
    // passes once its empty list is delivered.
    if (!settle([&hub] {
            return hub.streams().listOfBonuses.currentValue().has_value()
                && hub.streams().listOfRewards.currentValue().has_value();
        }))
        qFatal("the hub did not deliver the bonuses and rewards");
}

BonusesAndRewardsRig::~BonusesAndRewardsRig() = default;

Bonus BonusesAndRewardsRig::bonus(const QString& id, const QString& name, qint64 tokens, qint64 gems)
{
    Bonus::Fields fields;
    fields.name = name;
    fields.multiplierTokens = tokens;
    fields.multiplierGems = gems;
    return Bonus(id, fields);
}

Reward BonusesAndRewardsRig::reward(const QString& id, const QString& name, qint64 tokens, qint64 gems)
{
    // Reward takes gems before the name and tokens after it. Both are qint64, so a swap would
    // compile: reward("r1", "Cinema", 50, 2) becomes Reward("r1", 2, "Cinema", 50).
    return Reward(id, gems, name, tokens);
}

void BonusesAndRewardsRig::putBonus(const Bonus& bonus)
{
    const QString id = bonus.id().value_or(QString());
    screen.putInAccount(QStringLiteral("bonuses/") + id, bonus.forRequest());
    // The wait ends once the id is listed; the other fields are not compared.
    if (!settle([this, &id] {
            const auto& listed = screen.hub().streams().listOfBonuses.currentValue();
            return listed && std::any_of(listed->begin(), listed->end(), [&id](const Bonus& b) {
                return b.id() == id;
            });
        }))
        qFatal("the hub did not list the bonus");
}

void BonusesAndRewardsRig::putReward(const Reward& reward)
{
    const QString id = reward.id().value_or(QString());
    screen.putInAccount(QStringLiteral("rewards/") + id, reward.forRequest());
    // `listed` has no value before the first delivery, so it is tested before the search.
    if (!settle([this, &id] {
            const auto& listed = screen.hub().streams().listOfRewards.currentValue();
            return listed && std::any_of(listed->begin(), listed->end(), [&id](const Reward& r) {
                return r.id() == id;
            });
        }))
        qFatal("the hub did not list the reward");
}

QList<Bonus> BonusesAndRewardsRig::storedBonuses() const
{
    QList<Bonus> bonuses;
    for (const DocumentSnapshot& snapshot :
        screen.pins.hub.store.readAll(FeatureScreenRig::accountPath(QStringLiteral("bonuses"))))
        bonuses.append(Bonus::fromDocumentSnapshot(snapshot.id(), snapshot.data()));
    return bonuses;
}

QList<Reward> BonusesAndRewardsRig::storedRewards() const
{
    QList<Reward> rewards;
    for (const DocumentSnapshot& snapshot :
        screen.pins.hub.store.readAll(FeatureScreenRig::accountPath(QStringLiteral("rewards"))))
        rewards.append(Reward::fromDocumentSnapshot(snapshot.id(), snapshot.data()));
    return rewards;
}

// Searches a fresh read of the collection, so a bonus deleted from the store gives nullopt.
std::optional<Bonus> BonusesAndRewardsRig::storedBonus(const QString& id) const
{
    for (const Bonus& bonus : storedBonuses()) {
        if (bonus.id() == id)
            return bonus;
    }
    return std::nullopt;
}

void BonusesAndRewardsRig::failNextWrite(const QString& collection)
{
    // The path is built as in the stored readers, so "bonuses" here means the collection
    // storedBonuses() reads.
    screen.pins.hub.store.store->faults().failNext(FaultInjector::Operation::Write,
        FeatureScreenRig::accountPath(collection), QStringLiteral("permission-denied"));
}

} // namespace zentavo
