#pragma once

#include "model/goal.h"
#include "support/ui/feature_screen_rig.h"
#include "ui/goals/goals_services.h"

#include <memory>

namespace zentavo {

class ImageGalleryService;

// The goal dialogs' family on the shared screen rig: the parent selected on this PC, a second
// child, a picture gallery on the same store and the goals' services. Goals and gem balances are
// put in by each test.
struct GoalsRig {
    GoalsRig();
    ~GoalsRig();
    GoalsRig(const GoalsRig&) = delete;
    GoalsRig& operator=(const GoalsRig&) = delete;

    // A goal offered to the first child.
    static Goal goal(const QString& id, const QString& name, qint64 cost, qint64 left = 2);
    // Stores the goal under its id and waits until the hub lists it as stored.
    void putGoal(const Goal& goal);
    QList<Goal> storedGoals() const;
    // The child's gems on the hub's balances.
    void setGems(const QString& avatarId, double gems);
    void failNextWrite(const QString& collection);
    bool settle(const std::function<bool()>& condition) { return screen.settle(condition); }

    FeatureScreenRig screen;
    std::unique_ptr<ImageGalleryService> gallery;
    std::unique_ptr<GoalsServices> services;
};

} // namespace zentavo
