#pragma once

#include "support/ui/auth_rig.h"
#include "support/ui/parent_home_rig.h"
#include "ui/learning_cards/learning_cards_services.h"

#include <QStringList>
#include <memory>

namespace zentavo {

class FirebaseAnalyticsService;

// The parent's family of the parent home rig with the learning-card services over its account,
// the shipped English texts pinned, and analytics recorded (a production build type while it
// lives).
struct LearningCardsRig {
    LearningCardsRig();
    ~LearningCardsRig();
    LearningCardsRig(const LearningCardsRig&) = delete;
    LearningCardsRig& operator=(const LearningCardsRig&) = delete;

    // Writes the account's three lists of card ids and waits until the hub holds them.
    void setLists(
        const QStringList& completed, const QStringList& waiting = {}, const QStringList& started = {});
    // The account's lists as the hub holds them.
    QStringList completed() const;
    QStringList waiting() const;
    QStringList started() const;
    // Every built-in card id but these.
    static QStringList allBut(const QStringList& ids);
    // Adds a second device to the family and waits until the hub lists it.
    void addSecondDevice();
    // Puts `widget` alone on the test window's page and shows the window.
    void show(QWidget* widget, int width);
    bool settle(const std::function<bool()>& condition) { return home.settle(condition); }
    // The learning-card rating events sent: "<rate> <comment>".
    QStringList ratings() const;

    ParentHomeRig home;
    std::shared_ptr<RecordingAnalyticsSink> sink = std::make_shared<RecordingAnalyticsSink>();
    std::unique_ptr<FirebaseAnalyticsService> analytics;
    std::unique_ptr<LearningCardsServices> services;
};

} // namespace zentavo
