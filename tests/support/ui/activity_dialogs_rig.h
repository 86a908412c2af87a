#pragma once

#include "model/activity.h"
#include "support/ui/feature_screen_rig.h"
#include "ui/activities/activity_editor_services.h"

#include <memory>
#include <optional>

namespace zentavo {

class ImageGalleryService;

// The feature screen rig for the activity dialogs: the family with its second child, three
// bonuses (+100 % tokens and +50 % gems, −50 % of both, 0 %) and two saved rewards on the store,
// and the dialogs' services. Activities are made for the first child and put in the store.
struct ActivityDialogsRig : FeatureScreenRig {
    static inline const QString doubleBonus = QStringLiteral("b-double");
    static inline const QString minusBonus = QStringLiteral("b-minus");
    static inline const QString zeroBonus = QStringLiteral("b-zero");
    static inline const QString bigReward = QStringLiteral("r-big");
    static inline const QString smallReward = QStringLiteral("r-small");

    explicit ActivityDialogsRig(qint64 nowMs = PinServicesRig::defaultNowMs);
    ~ActivityDialogsRig();

    // Writes the family, its bonuses and rewards, starts the hub with the parent (or the first
    // child) selected and waits for the bonuses and the rewards.
    SelectedDependenciesService& start(bool asParent = true);

    void putBonus(const QString& id, const QString& name, qint64 tokensPercent, qint64 gemsPercent);
    void putReward(const QString& id, const QString& name, qint64 tokens, qint64 gems);
    void putActivity(const Activity& activity);
    // A catalogue entry linked to these smart ids, with this reward (none when both are absent).
    void putTemplate(const QString& id, const QString& name, const QStringList& links = {},
        std::optional<double> tokens = 10, std::optional<double> gems = 2);
    std::optional<Activity> stored(const QString& id) const;
    // A due activity of the first child, created by the parent, with this reward (none when
    // both are absent).
    static Activity activity(const QString& id, const QString& name, std::optional<double> tokens = 10,
        std::optional<double> gems = 2, ActivityStatusEnum status = ActivityStatusEnum::due);

    std::unique_ptr<ActivityDialogsServices> services;
    // The activity and template editors' services, over a gallery on the same store; no picture
    // picker.
    std::unique_ptr<ImageGalleryService> gallery;
    std::unique_ptr<ActivityEditorServices> editors;
};

} // namespace zentavo
