#pragma once

#include "model/avatar.h"
#include "model/device.h"
#include "model/profile.h"
#include "model/session.h"
#include "services/time_bar_service.h"
#include "support/hub/hub_services_rig.h"
#include "widgets/cards/child_card_model.h"
#include "widgets/cards/parent_home_card_model.h"
#include "widgets/device/device_time_model.h"

#include <memory>

namespace zentavo {

// The family the child cards and a device's time panel read: the state hub on the embedded store
// (HubServicesRig), the time-bar service and records to publish. Without an account the hub follows nothing,
// so a test publishes the hub's lists itself; with one the hub delivers what the store holds.
struct CardRig {
    // Monday 3 March 2025, 10:00 UTC.
    static constexpr qint64 now = 1'740'996'000'000;
    static inline const QString account = QStringLiteral("acc");

    explicit CardRig(bool followAccount = false);
    ~CardRig();

    ChildCardModel::Services services();
    DeviceTimeModel::Services deviceTimeServices();
    ParentHomeCardModel::Services parentCardServices();
    HubStreams& streams() { return rig.hub->streams(); }

    static Avatar child(const QString& id, const QString& name);
    static Device device(const QString& id, const QString& name,
        const QString& platform = QStringLiteral("win32"), bool tracked = true);
    static Profile mode(const QString& id, const QString& name, quint32 colour = 0xFF19B24A);
    // A session of `minutesAgo` before now, its multipliers given as (minutes ago, value).
    static Session session(const QString& id, const QString& avatarId, const QString& deviceId,
        const QString& modeId, qint64 minutesAgo, bool finished = false,
        const QList<std::pair<qint64, double>>& multipliers = {});
    static Action modeChange(const QString& id, const QString& targetDeviceId);

    // Publishes the usual family: the child "c1" (Mia) with a balance, her PC "d1" and the
    // mode "m1".
    void publishFamily(double tokens = 0);

    HubServicesRig rig { now };
    TimeBarService timeBar { rig.clocked.time };
};

} // namespace zentavo
