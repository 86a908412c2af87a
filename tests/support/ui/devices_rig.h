#pragma once

#include "model/account_features.h"
#include "model/device.h"
#include "support/ui/feature_screen_rig.h"
#include "ui/devices/devices_services.h"

#include <memory>

namespace zentavo {

class HeartbeatMetricsService;

// The feature screen rig with the parent selected on the family PC and a second child, the
// devices views' services (a heartbeat reader of its own over the store), and helpers to put
// devices and heartbeat samples in the store and read back what the views wrote.
struct DevicesRig : FeatureScreenRig {
    explicit DevicesRig(qint64 nowMs = PinServicesRig::defaultNowMs);
    ~DevicesRig();

    // Starts the hub with the parent selected and waits for the family's lists.
    SelectedDependenciesService& start();
    // Stores the device under the family's account and waits until the hub lists it.
    void putDevice(const Device& device);
    // The account's features, once the hub has them.
    void setFeatures(const QList<AccountFeatures>& features);
    // The stored document of the device.
    std::optional<DocumentMap> storedDevice(const QString& id) const;
    // Stores one heartbeat sample of the device at `atMs`.
    void putHeartbeat(const QString& id, const QString& deviceId, qint64 atMs, const DocumentMap& extra = {});
    // A device of the family at the platform's values.
    static Device device(const QString& id, const QString& name, const QString& platform,
        const QString& platformVersion = QStringLiteral("13"));

    std::unique_ptr<HeartbeatMetricsService> heartbeats;
    std::unique_ptr<DevicesServices> services;
};

} // namespace zentavo
