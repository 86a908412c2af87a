/*
 * Builds a family with the parent selected and keeps the goal services over it, so that a test can
 * put goals into the account and read them back. A goal goes to the store first and reaches the
 * hub's list from there, which is why the helper that writes waits for the hub. Gem balances skip
 * the store and go straight onto a hub stream.
 */
#include "support/ui/goals_rig.h"

#include "cloud/fault_injector.h"
#include "foundation/log_service.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "services/image_gallery_service.h"
#include "services/stemmer_service.h"

#include <algorithm>

namespace zentavo {

GoalsRig::GoalsRig()
{
    screen.addSecondChild();
    SelectedDependenciesService& hub = screen.startWithParent();
    gallery = std::make_unique<ImageGalleryService>(screen.pins.hub.provider, LogService::instance());
    services = std::make_unique<GoalsServices>(GoalsServices {
        .hub = hub,
        .holder = screen.pins.holder(),
        .unlockedGoals = *screen.pins.hub.unlockedGoals,
        .log = LogService::instance(),
        .goals = *screen.pins.hub.goals,
        .gallery = *gallery,
        .stemmer = StemmerService::instance(),
        .time = screen.pins.time(),
    });
    // An empty list counts as delivered too: this waits for the hub's first answer, not for a
    // goal.
    if (!settle([&hub] { return hub.streams().listOfGoals.currentValue().has_value(); }))
        qFatal("the hub did not deliver the goals");
}

GoalsRig::~GoalsRig() = default;

Goal GoalsRig::goal(const QString& id, const QString& name, qint64 cost, qint64 left)
{
    Goal::Fields fields;
    fields.name = name;
    fields.cost = cost;
    fields.maxRedemptions = left;
    fields.linkedAvatars = { PinFamily::kid };
    return Goal(id, fields);
}

void GoalsRig::putGoal(const Goal& goal)
{
    // The goal needs an id, since it ends the path: "g1" is stored at "goals/g1".
    const QString id = goal.id().value_or(QString());
    screen.putInAccount(QStringLiteral("goals/") + id, goal.forRequest());
    // The whole goal is compared, not its id alone, so overwriting a goal waits for the new
    // content and does not stop at the old entry.
    if (!settle([this, &goal] {
            const auto& listed = screen.hub().streams().listOfGoals.currentValue();
            return listed
                && std::any_of(listed->begin(), listed->end(), [&goal](const Goal& g) { return g == goal; });
        }))
        qFatal("the hub did not list the goal");
}

QList<Goal> GoalsRig::storedGoals() const
{
    QList<Goal> goals;
    for (const DocumentSnapshot& snapshot :
        screen.pins.hub.store.readAll(FeatureScreenRig::accountPath(QStringLiteral("goals"))))
        goals.append(Goal::fromDocumentSnapshot(snapshot.id(), snapshot.data()));
    return goals;
}

void GoalsRig::setGems(const QString& avatarId, double gems)
{
    // The published hash holds this one avatar, with every amount of the reward but the gems at
    // zero.
    screen.hub().streams().avatarsBalances.add(
        QHash<QString, ActivityReward> { { avatarId, ActivityReward(0, gems, 0, 0) } });
}

void GoalsRig::failNextWrite(const QString& collection)
{
    // This only arms the fault and writes nothing, so call it before the action whose write has to
    // fail.
    screen.pins.hub.store.store->faults().failNext(FaultInjector::Operation::Write,
        FeatureScreenRig::accountPath(collection), QStringLiteral("permission-denied"));
}

} // namespace zentavo
