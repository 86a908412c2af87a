/*
 * Sets up a family with four modes and two devices for the mode rule screens, then lets a test
 * store rules and read back rules and log sentences. Those reads go to the store, so they show
 * what was saved and not what the hub has taken up; putRule() waits until both agree. Today's
 * sessions skip the store and go straight onto the hub's stream.
 */
#include "support/ui/mode_rules_rig.h"

#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "model/action.h"
#include "model/profile.h"

#include <algorithm>

namespace zentavo {

namespace {
void putMode(FeatureScreenRig& screen, const QString& id, const QString& name, const QStringList& linked)
{
    Profile::Fields fields;
    fields.name = name;
    fields.linkedSmartIds = linked;
    screen.putInAccount(QStringLiteral("profiles/") + id, Profile(id, fields).forRequest());
}
} // namespace

ModeRulesRig::ModeRulesRig(qint64 nowMs)
    : screen(nowMs)
{
    screen.addSecondChild();
    SelectedDependenciesService& hub = screen.startWithParent();
    // A linked id carries its kind as a prefix: "avat_" before an avatar's id and "acc_" before
    // the account's.
    const QString kid = QStringLiteral("avat_") + PinFamily::kid;
    putMode(screen, school, QStringLiteral("School"), { kid });
    putMode(screen, games, QStringLiteral("Games"), { kid });
    putMode(screen, video, QStringLiteral("Video"), { QStringLiteral("avat_") + PinFamily::secondKid });
    putMode(screen, reading, QStringLiteral("Reading"), { QStringLiteral("acc_") + PinFamily::account });
    // The laptop shares the PC's fields but has its own id and name, so a screen can show the two
    // apart.
    const Device pc = PinFamily::pcRecord();
    screen.pins.hub.put(QStringLiteral("devices/") + laptop,
        Device(laptop, QStringLiteral("Laptop"), pc.fields()).forRequest());
    // The counts are exact: the four modes put above, and the PC with the laptop. A further mode
    // under another id would make the wait fail, so adding one means changing the number. The
    // rules only have to be delivered, and an empty list will do.
    if (!settle([&hub] {
            const HubStreams& streams = hub.streams();
            return streams.listOfProfiles.currentValue() && streams.listOfProfiles.currentValue()->size() == 4
                && streams.listOfDevices.currentValue() && streams.listOfDevices.currentValue()->size() == 2
                && streams.listOfModeRules.currentValue();
        }))
        qFatal("the hub did not deliver the modes and devices");
    services = std::make_unique<ModeRulesServices>(screen.modeRulesServices());
}

ModeRulesRig::~ModeRulesRig() = default;

ModeRule ModeRulesRig::rule(const QString& name, ModeRuleType type, QStringList modes, QStringList avatars,
    QStringList devices, QList<Calendar> calendars)
{
    // Starts from the fields of ModeRule::instance(), so what is not set below keeps the value it
    // has there. The rule is given no id here; putRule() stores it under one.
    ModeRule::Fields fields = ModeRule::instance().fields();
    fields.name = name;
    fields.ruleType = type;
    fields.modes = std::move(modes);
    fields.avatars = std::move(avatars);
    fields.devices = std::move(devices);
    fields.calendars = std::move(calendars);
    return ModeRule(fields);
}

void ModeRulesRig::putRule(const QString& id, const ModeRule& rule)
{
    screen.putInAccount(QStringLiteral("mode_rule/") + id, rule.forRequest());
    // The hub is compared with the rule as read back from the store and not with the argument,
    // which need not carry the id it is stored under.
    const std::optional<ModeRule> written = stored(id);
    // If the stored document could not be read as a rule, "written" is empty, no entry can match
    // and the wait ends the run.
    if (!settle([this, &id, &written] {
            const auto& rules = screen.hub().streams().listOfModeRules.currentValue();
            return rules && std::any_of(rules->begin(), rules->end(), [&](const ModeRule& r) {
                return r.id() == id && written && r == *written;
            });
        }))
        qFatal("the hub did not list the rule");
}

std::optional<ModeRule> ModeRulesRig::stored(const QString& id) const
{
    // The result is empty in two cases: there is no such document, or its data does not make a
    // rule.
    const std::optional<DocumentMap> data = screen.pins.hub.store.read(
        QStringLiteral("accounts/") + PinFamily::account + QStringLiteral("/mode_rule"), id);
    return data ? ModeRule::fromDocumentSnapshot(id, *data) : std::nullopt;
}

QList<ModeRule> ModeRulesRig::storedRules() const
{
    QList<ModeRule> rules;
    for (const DocumentSnapshot& snapshot : screen.pins.hub.store.readAll(
             QStringLiteral("accounts/") + PinFamily::account + QStringLiteral("/mode_rule"))) {
        // Documents that do not make a rule are left out, so the list can be shorter than the
        // collection.
        if (const std::optional<ModeRule> rule
            = ModeRule::fromDocumentSnapshot(snapshot.id(), snapshot.data()))
            rules.append(*rule);
    }
    return rules;
}

QStringList ModeRulesRig::logged(bool withTarget) const
{
    QList<Action> actions;
    for (const DocumentSnapshot& snapshot : screen.pins.hub.store.readAll(
             QStringLiteral("accounts/") + PinFamily::account + QStringLiteral("/actions")))
        actions.append(Action::fromDocumentSnapshot(snapshot.id(), snapshot.data()));
    // The order of reading need not be the order of time. The sort is stable, so actions with the
    // same time, as when the fake clock stands still, keep the order in which they were read.
    std::stable_sort(actions.begin(), actions.end(),
        [](const Action& a, const Action& b) { return a.createdAt() < b.createdAt(); });
    QStringList texts;
    // Each action gives one text, even without a reason. For the reason "Rule added" and no target
    // user the text is "-: Rule added" with targets and "Rule added" without.
    for (const Action& action : actions)
        texts.append((withTarget ? action.targetUserId().value_or(QStringLiteral("-")) + QStringLiteral(": ")
                                 : QString())
            + action.reason().value_or(QString()));
    return texts;
}

void ModeRulesRig::setTodaysSessions(const QList<Session>& sessions)
{
    // The list goes onto the stream as one value, with no document behind it, so reading the store
    // will not show these sessions.
    screen.hub().streams().listOfTodaysAccountSessions.add(sessions);
}

Session ModeRulesRig::session(const QString& id, const QString& avatarId, const QString& modeId)
{
    // Only the avatar and the mode are set; a test that depends on other fields, such as times,
    // has to build its own session.
    Session::Fields fields;
    fields.avatarId = avatarId;
    fields.profileId = modeId;
    return Session(id, fields);
}

} // namespace zentavo
