/*
 * Runs the parent home with the learning-card services and lets a test write the account's card
 * lists, read them as the hub holds them and see which ratings were sent. The writing helpers go
 * through the account service or the store and then wait on the hub's streams, which the three
 * list getters read as well. The build type is overridden from construction to destruction.
 */
#include "support/ui/learning_cards_rig.h"

#include "foundation/app_shared_preferences.h"
#include "foundation/firebase_analytics_service.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "services/account_service.h"
#include "services/learning_cards_service.h"

namespace zentavo {

namespace {

// The member pointer picks the list, so the three getters share one check for a missing account.
// Until the hub has an account, each list reads as empty.
QStringList listOf(const std::optional<Account>& account, QStringList Account::Fields::*list)
{
    return account ? account->fields().*list : QStringList {};
}

} // namespace

LearningCardsRig::LearningCardsRig()
{
    home.start();
    home.pinEnglish();
    AppSharedPreferences::setEnvForTesting(
        DocumentMap { { QStringLiteral("buildType"), QStringLiteral("prod") } });
    analytics = std::make_unique<FirebaseAnalyticsService>(nullptr, sink);
    services = std::make_unique<LearningCardsServices>(home.learningCardsServices());
}

LearningCardsRig::~LearningCardsRig()
{
    // The override is static and would outlast the rig: without this the next test would still run
    // with the "prod" build type.
    AppSharedPreferences::setEnvForTesting(std::nullopt);
}

void LearningCardsRig::setLists(
    const QStringList& completed, const QStringList& waiting, const QStringList& started)
{
    // Keeps the order of the ids. The wait below compares whole lists, so the same ids in another
    // order would not match.
    const auto ids = [](const QStringList& list) {
        DocumentList values;
        for (const QString& id : list)
            values.append(DocumentValue(QString(id)));
        return values;
    };
    // The result is dropped on purpose: if the update fails, the lists do not arrive and the wait
    // below ends the run.
    static_cast<void>(home.pins.hub.accounts->update(PinFamily::account,
        DocumentMap { { QStringLiteral("completedLearningCards"), ids(completed) },
            { QStringLiteral("waitingReviewLearningCards"), ids(waiting) },
            { QStringLiteral("startedLearningCards"), ids(started) } }));
    if (!settle([&] {
            // The parameters hide the getters of the same names, hence the "this->".
            return this->completed() == completed && this->waiting() == waiting && this->started() == started;
        }))
        qFatal("the hub did not deliver the learning-card lists");
}

QStringList LearningCardsRig::completed() const
{
    return listOf(home.pins.hub.hub->streams().selectedAccount.currentValue(),
        &Account::Fields::completedLearningCards);
}

QStringList LearningCardsRig::waiting() const
{
    return listOf(home.pins.hub.hub->streams().selectedAccount.currentValue(),
        &Account::Fields::waitingReviewLearningCards);
}

QStringList LearningCardsRig::started() const
{
    return listOf(
        home.pins.hub.hub->streams().selectedAccount.currentValue(), &Account::Fields::startedLearningCards);
}

QStringList LearningCardsRig::allBut(const QStringList& ids)
{
    // Keeps the order of the built-in list, and ids it does not know have no effect: with cards a,
    // b and c, leaving out b and x gives a and c.
    QStringList all;
    for (const LearningCard& card : LearningCardsService::generalList()) {
        if (!ids.contains(card.id()))
            all.append(card.id());
    }
    return all;
}

void LearningCardsRig::addSecondDevice()
{
    const Device pc = PinFamily::pcRecord();
    // The laptop copies the PC's name and fields, so the two devices differ in their id alone.
    home.pins.hub.put(QStringLiteral("devices/laptop"),
        Device(QStringLiteral("laptop"), pc.name(), pc.fields()).forRequest());
    if (!settle([this] {
            const auto& devices = home.pins.hub.hub->streams().listOfDevices.currentValue();
            // Exactly two, the family's PC and the laptop: a test that put in another device
            // before would wait in vain.
            return devices && devices->size() == 2;
        }))
        qFatal("the hub did not list the second device");
}

void LearningCardsRig::show(QWidget* widget, int width)
{
    home.show(widget, width);
}

QStringList LearningCardsRig::ratings() const
{
    // Ratings come in the order they were sent, and other events are passed over. A rate of 4 with
    // the comment "good" gives "4 good"; with an empty comment the space stays, as "4 ".
    QStringList shown;
    for (const RecordingAnalyticsSink::Event& event : sink->events) {
        if (event.name == QLatin1String("LEARNING_CARD_RATE"))
            shown.append(QString::number(event.parameters.value(QStringLiteral("rate")).toInteger())
                + QLatin1Char(' ') + event.parameters.value(QStringLiteral("comment")).toText());
    }
    return shown;
}

} // namespace zentavo
