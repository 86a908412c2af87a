#include "support/ui/schedules_rig.h"

#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "model/profile.h"
#include "services/uuid_service.h"

namespace zentavo {

SchedulesRig::SchedulesRig(qint64 nowMs)
    : FeatureScreenRig(nowMs)
{
    addSecondChild();
    SelectedDependenciesService& started = startWithParent();
    const auto putMode = [this](const QString& id, const QString& name) {
        Profile::Fields fields;
        fields.name = name;
        fields.linkedSmartIds = { QStringLiteral("acc_") + PinFamily::account };
        putInAccount(QStringLiteral("profiles/") + id, Profile(id, fields).forRequest());
    };
    putMode(school, QStringLiteral("School"));
    putMode(games, QStringLiteral("Games"));
    putMode(video, QStringLiteral("Video"));
    if (!settle([&started] {
            const auto& modes = started.streams().listOfProfiles.currentValue();
            return modes && modes->size() == 3;
        }))
        qFatal("the hub did not deliver the modes");
    services = std::make_unique<SchedulesServices>(SchedulesServices {
        .hub = started,
        .time = pins.time(),
        .uuids = UUIDService::instance(),
        .activities = *pins.hub.activities,
        .modeRules = *pins.hub.modeRules,
    });
}

SchedulesRig::~SchedulesRig() = default;

void SchedulesRig::putActivity(const Activity& activity)
{
    putInAccount(QStringLiteral("activities/") + activity.id().value_or(QString()), activity.forRequest());
}

void SchedulesRig::putRule(const QString& id, const ModeRule& rule)
{
    putInAccount(QStringLiteral("mode_rule/") + id, rule.forRequest());
}

std::optional<Activity> SchedulesRig::storedActivity(const QString& id) const
{
    const std::optional<DocumentMap> data
        = pins.hub.store.read(accountPath(QStringLiteral("activities")), id);
    return data ? std::optional<Activity>(Activity::fromDocumentSnapshot(id, *data)) : std::nullopt;
}

std::optional<ModeRule> SchedulesRig::storedRule(const QString& id) const
{
    const std::optional<DocumentMap> data = pins.hub.store.read(accountPath(QStringLiteral("mode_rule")), id);
    return data ? ModeRule::fromDocumentSnapshot(id, *data) : std::nullopt;
}

Activity SchedulesRig::activity(
    const std::optional<QString>& id, QList<Calendar> calendars, QStringList avatars)
{
    ActivityInstance::Fields instance;
    instance.name = QStringLiteral("Piano");
    Activity::Fields fields;
    fields.instance = ActivityInstance(instance);
    for (const QString& avatar : avatars)
        fields.belongSmartIds.append(QStringLiteral("avat_") + avatar);
    fields.createdAt = Timestamp::fromMillisecondsSinceEpoch(PinServicesRig::defaultNowMs - 3'600'000);
    fields.createdBy = PinFamily::parent;
    fields.reward = ActivityReward(0, 2, 0, 10);
    fields.calendars = std::move(calendars);
    return Activity(id, fields);
}

ModeRule SchedulesRig::rule(const QString& id, const QString& name, QStringList modes)
{
    ModeRule::Fields fields = ModeRule::restrictedInstance(id).fields();
    fields.name = name;
    fields.modes = std::move(modes);
    fields.avatars = { PinFamily::kid };
    fields.devices = { ModeRule::all };
    fields.calendars
        = { Calendar::instanceDaily(Timestamp::fromMillisecondsSinceEpoch(PinServicesRig::defaultNowMs)) };
    return ModeRule(fields);
}

} // namespace zentavo
