/*
 * Supplies the models of the cards and the device panel with services drawn from one hub rig,
 * along with sample records placed around a fixed `now`. Because the time stamps derive from that
 * constant and not from the real clock, ages and durations come out the same on every run. A test
 * either publishes the records on the hub's streams or lets the hub follow the account.
 */
#include "support/widgets/card_rig.h"

#include "model/historical_multiplier.h"
#include "model/mobile_data.h"

namespace zentavo {

CardRig::CardRig(bool followAccount)
{
    rig.start();
    // The account is announced only once the rig has started, and the pumping comes after it so
    // that work it sets off can run before the test goes on.
    if (followAccount)
        rig.holder->accountId().add(account);
    rig.pump(3);
}

CardRig::~CardRig() = default;

// The bundle points into this rig's own members, so the rig has to outlive a model built from it.
ChildCardModel::Services CardRig::services()
{
    return ChildCardModel::Services {
        .hub = *rig.hub,
        .holder = *rig.holder,
        .time = rig.clocked.time,
        .sessions = *rig.sessions,
        .timeBar = timeBar,
        .modeRules = *rig.modeRules,
        .calendars = rig.calendars,
        .actions = *rig.actions,
    };
}

DeviceTimeModel::Services CardRig::deviceTimeServices()
{
    return DeviceTimeModel::Services {
        .hub = *rig.hub,
        .holder = *rig.holder,
        .time = rig.clocked.time,
        .actions = *rig.actions,
        .devices = *rig.devices,
    };
}

ParentHomeCardModel::Services CardRig::parentCardServices()
{
    return ParentHomeCardModel::Services {
        .hub = *rig.hub,
        .time = rig.clocked.time,
        .modeRules = *rig.modeRules,
        .calendars = rig.calendars,
        .actions = *rig.actions,
    };
}

Avatar CardRig::child(const QString& id, const QString& name)
{
    // The user id is derived from the avatar's id: "c1" gives "u-c1".
    return Avatar(id, { .name = name, .userId = QStringLiteral("u-") + id });
}

Device CardRig::device(const QString& id, const QString& name, const QString& platform, bool tracked)
{
    Device::Fields fields;
    fields.platform = platform;
    fields.enableTimeTracking = tracked;
    fields.accountIds = { account };
    return Device(id, name, fields);
}

Profile CardRig::mode(const QString& id, const QString& name, quint32 colour)
{
    Profile::Fields fields;
    fields.name = name;
    fields.bgColor = colour;
    return Profile(id, fields);
}

Session CardRig::session(const QString& id, const QString& avatarId, const QString& deviceId,
    const QString& modeId, qint64 minutesAgo, bool finished,
    const QList<std::pair<qint64, double>>& multipliers)
{
    Session::Fields fields;
    fields.avatarId = avatarId;
    fields.deviceId = deviceId;
    fields.profileId = modeId;
    // A session begins 30 minutes before its last update. With `minutesAgo` 10 and `now` at 10:00,
    // it is created at 09:20 and updated at 09:50.
    fields.createdAt = Timestamp::fromMillisecondsSinceEpoch(now - (minutesAgo + 30) * 60'000);
    fields.updatedAt = Timestamp::fromMillisecondsSinceEpoch(now - minutesAgo * 60'000);
    fields.finished = finished;
    // Each multiplier's age counts back from `now`, not from the session's start or end: the pair
    // (20, 1.5) puts the value 1.5 at 09:40.
    for (const auto& [ago, value] : multipliers) {
        fields.historicalMultipliers << HistoricalMultiplier(
            0, value, QString(), Timestamp::fromMillisecondsSinceEpoch(now - ago * 60'000));
    }
    return Session(id, fields);
}

Action CardRig::modeChange(const QString& id, const QString& targetDeviceId)
{
    Action::Fields fields;
    fields.id = id;
    fields.action = ChildCardModel::changeModeRequest;
    fields.userId = QStringLiteral("u-parent");
    // The request is dated one minute before `now`, so it already lies in the past when a model
    // reads it.
    fields.createdAt = Timestamp::fromMillisecondsSinceEpoch(now - 60'000);
    fields.targetDeviceId = targetDeviceId;
    return Action(fields);
}

void CardRig::publishFamily(double tokens)
{
    HubStreams& s = streams();
    s.listOfAvatars.add(QList<Avatar> { child(QStringLiteral("c1"), QStringLiteral("Mia")) });
    // The balances are keyed by avatar id, so this key has to match the child published above.
    s.avatarsBalances.add(
        QHash<QString, ActivityReward> { { QStringLiteral("c1"), ActivityReward(0, 3, 12.5, tokens) } });
    s.listOfDevices.add(QList<Device> { device(QStringLiteral("d1"), QStringLiteral("Mia's PC")) });
    s.listOfProfiles.add(QList<Profile> { mode(QStringLiteral("m1"), QStringLiteral("Homework")) });
}

} // namespace zentavo
