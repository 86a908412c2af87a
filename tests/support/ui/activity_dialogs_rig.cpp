/*
 * Prepares a store, a running hub and the service bundles that the activity dialogs take. The put
 * methods write documents in the form the models produce for requests, the hub reads them back
 * through its streams, and stored() looks at the store directly to see what a dialog wrote.
 * start() has to run before the service members are used, since it creates them. The bundles refer
 * to one another, which fixes the order in which they are built and torn down.
 */
#include "support/ui/activity_dialogs_rig.h"

#include "foundation/log_service.h"
#include "hub/selected_dependencies_service.h"
#include "services/image_gallery_service.h"
#include "services/stemmer_service.h"
#include "widgets/overlay/blurred_popup.h"

#include "model/activity_template.h"
#include "model/bonus.h"
#include "model/reward.h"
#include <QPointer>

namespace zentavo {

ActivityDialogsRig::ActivityDialogsRig(qint64 nowMs)
    : FeatureScreenRig(nowMs)
{
    addSecondChild();
}

ActivityDialogsRig::~ActivityDialogsRig()
{
    // Dialogs still open in popups (an editor handed over to the next) read these services.
    QList<QPointer<BlurredPopup>> open;
    // The popups are collected behind guarded pointers because deleting one may delete another
    // nested inside it. The guard of the nested one then turns null, and deleting null does
    // nothing.
    for (BlurredPopup* popup : pins.window->window()->findChildren<BlurredPopup*>())
        open.append(popup);
    for (const QPointer<BlurredPopup>& popup : open)
        delete popup.data();
    // The editors' bundle was built from the gallery and the dialog services, so it goes before
    // them.
    editors.reset();
    gallery.reset();
}

SelectedDependenciesService& ActivityDialogsRig::start(bool asParent)
{
    // Written before the hub starts, so that its first load can already find them.
    putBonus(doubleBonus, QStringLiteral("Double"), 100, 50);
    putBonus(minusBonus, QStringLiteral("Late"), -50, -50);
    putBonus(zeroBonus, QStringLiteral("Thanks"), 0, 0);
    putReward(bigReward, QStringLiteral("Big"), 20, 3);
    putReward(smallReward, QStringLiteral("Small"), 5, 0);
    SelectedDependenciesService& started = asParent ? startWithParent() : startWithChild();
    // Built after the hub has started, and before the editors' bundle, which is given this object
    // by dereferencing the pointer.
    services = std::make_unique<ActivityDialogsServices>(activityDialogsServices());
    gallery = std::make_unique<ImageGalleryService>(pins.hub.provider, LogService::instance());
    editors = std::make_unique<ActivityEditorServices>(ActivityEditorServices {
        .dialogs = *services,
        .templates = *pins.hub.templates,
        .actions = *pins.hub.actions,
        .modeRules = *pins.hub.modeRules,
        .gallery = *gallery,
        .stemmer = StemmerService::instance(),
        .learningCards = learningCardsServices().cards,
        .store = pins.hub.provider,
    });
    // A stream without a value yet counts as an empty list and keeps the wait going. The counts
    // are exact, so a test adds further bonuses or rewards after start() has returned.
    const bool ready = settle([&started] {
        const HubStreams& streams = started.streams();
        return streams.listOfBonuses.currentValue().value_or(QList<Bonus> {}).size() == 3
            && streams.listOfRewards.currentValue().value_or(QList<Reward> {}).size() == 2;
    });
    if (!ready)
        qFatal("the hub did not deliver the bonuses and rewards");
    return started;
}

void ActivityDialogsRig::putBonus(
    const QString& id, const QString& name, qint64 tokensPercent, qint64 gemsPercent)
{
    // The multipliers are signed percentages to add: 100 doubles the tokens, -50 halves them and 0
    // leaves them as they are.
    Bonus::Fields fields;
    fields.name = name;
    fields.multiplierTokens = tokensPercent;
    fields.multiplierGems = gemsPercent;
    putInAccount(QStringLiteral("bonuses/") + id, Bonus(id, fields).forRequest());
}

void ActivityDialogsRig::putReward(const QString& id, const QString& name, qint64 tokens, qint64 gems)
{
    // The constructor takes the gems before the name and the tokens, unlike this method's own
    // parameters.
    putInAccount(QStringLiteral("rewards/") + id, Reward(id, gems, name, tokens).forRequest());
}

void ActivityDialogsRig::putActivity(const Activity& activity)
{
    // The id names the document, so the activity has to have one.
    putInAccount(QStringLiteral("activities/") + activity.id().value_or(QString()), activity.forRequest());
}

std::optional<Activity> ActivityDialogsRig::stored(const QString& id) const
{
    // Reads the store and not the hub's stream, so a write shows here even before the hub has
    // delivered it.
    const std::optional<DocumentMap> data
        = pins.hub.store.read(accountPath(QStringLiteral("activities")), id);
    return data ? std::optional<Activity>(Activity::fromDocumentSnapshot(id, *data)) : std::nullopt;
}

void ActivityDialogsRig::putTemplate(const QString& id, const QString& name, const QStringList& links,
    std::optional<double> tokens, std::optional<double> gems)
{
    ActivityInstance::Fields instance;
    instance.name = name;
    ActivityTemplate::Fields fields;
    fields.templateInstance = ActivityInstance(instance);
    fields.linkedSmartIds = links;
    // One amount is enough to create a reward, and the other becomes 0: tokens 10 without gems
    // gives 10 tokens and 0 gems. The constructor takes gems second and tokens fourth.
    if (tokens || gems)
        fields.reward = ActivityReward(0, gems.value_or(0), 0, tokens.value_or(0));
    putInAccount(QStringLiteral("activity_templates/") + id, ActivityTemplate(id, fields).forRequest());
}

Activity ActivityDialogsRig::activity(const QString& id, const QString& name, std::optional<double> tokens,
    std::optional<double> gems, ActivityStatusEnum status)
{
    ActivityInstance::Fields instance;
    instance.name = name;
    Activity::Fields fields;
    fields.instance = ActivityInstance(instance);
    fields.status = status;
    // The same prefixed id has to stand in the list and as the key of the avatar map, since both
    // describe the one child.
    fields.belongSmartIds = { QStringLiteral("avat_") + PinFamily::kid };
    fields.avatarMap = DocumentMap { { QStringLiteral("avat_") + PinFamily::kid, QStringLiteral("Sam") } };
    fields.initialAvatarMap = fields.avatarMap;
    // Counted from the default clock because this method is static; a rig built with another time
    // does not move it. The activity is one hour old.
    fields.createdAt = Timestamp::fromMillisecondsSinceEpoch(PinServicesRig::defaultNowMs - 3'600'000);
    fields.createdBy = PinFamily::parent;
    if (tokens || gems)
        fields.reward = ActivityReward(0, gems.value_or(0), 0, tokens.value_or(0));
    // Waiting for approval implies that the child has finished, so this status gets a completion
    // time one minute before the default clock.
    if (status == ActivityStatusEnum::approval_required)
        fields.completedAt = Timestamp::fromMillisecondsSinceEpoch(PinServicesRig::defaultNowMs - 60'000);
    // An empty id makes an activity that has none, like one not saved yet.
    return Activity(id.isEmpty() ? std::nullopt : std::optional<QString>(id), fields);
}

} // namespace zentavo
