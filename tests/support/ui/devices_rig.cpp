/*
 * Builds the devices views' services over a started hub and moves devices, account features and
 * heartbeat samples in and out of the embedded store. start() comes first: putDevice() and
 * setFeatures() wait on the hub's streams after they write, and the services struct is filled from
 * the running hub. What these two wait for is the value as the hub delivers it, so a test can act
 * on it as soon as they return.
 */
#include "support/ui/devices_rig.h"

#include "foundation/log_service.h"
#include "foundation/timestamp.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "services/heartbeat_metrics_service.h"
#include "services/notification_service.h"

#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "support/cloud/store_fixture.h"

#include <QTest>

namespace zentavo {

DevicesRig::DevicesRig(qint64 nowMs)
    : FeatureScreenRig(nowMs)
{
    // The base rig reads this flag when it writes the family during the start, so it has to be set
    // by then.
    addSecondChild();
}

DevicesRig::~DevicesRig()
{
    // The struct was filled from *heartbeats, so it goes before the reader. Both go before the
    // base rig, whose provider the reader was built on.
    services.reset();
    heartbeats.reset();
}

SelectedDependenciesService& DevicesRig::start()
{
    SelectedDependenciesService& started = startWithParent();
    // The base start accepts any delivered avatar list and does not look at the mode rules. Here
    // at least three avatars must be listed, while an empty device or rule list is enough, since
    // only its delivery counts.
    const bool ready = settle([&started] {
        const HubStreams& streams = started.streams();
        const auto avatars = streams.listOfAvatars.currentValue();
        return avatars && avatars->size() >= 3 && streams.listOfDevices.currentValue()
            && streams.listOfModeRules.currentValue() && streams.selectedAccount.currentValue();
    });
    if (!ready)
        qFatal("the hub did not deliver the family's lists");
    heartbeats = std::make_unique<HeartbeatMetricsService>(pins.hub.provider, LogService::instance());
    services = std::make_unique<DevicesServices>(DevicesServices {
        .hub = started,
        .holder = pins.holder(),
        .time = pins.time(),
        .devices = *pins.hub.devices,
        .modeRules = *pins.hub.modeRules,
        .actions = *pins.hub.actions,
        .notifications = *pins.notifications,
        .heartbeats = *heartbeats,
        .preferences = pins.preferences(),
        .log = LogService::instance(),
        .auth = pins.authService.get(),
    });
    return started;
}

Device DevicesRig::device(
    const QString& id, const QString& name, const QString& platform, const QString& platformVersion)
{
    Device::Fields fields;
    fields.accountIds = QStringList { PinFamily::account };
    fields.platform = platform;
    fields.platformVersion = platformVersion;
    return Device(id, name, fields);
}

void DevicesRig::putDevice(const Device& device)
{
    pins.hub.put(QStringLiteral("devices/") + device.id(), device.forRequest());
    const QString id = device.id();
    // The reader adds the debug channels' defaults, so the fields a test sets are compared.
    const bool listed = settle([this, &id, &device] {
        // Before the first delivery the list counts as empty, so the wait simply goes on.
        for (const Device& listed : hub().streams().listOfDevices.currentValue().value_or(QList<Device> {})) {
            if (listed.id() == id) {
                const Device::Fields& a = listed.fields();
                // The id alone is not enough: when a test stores a listed device again, the old
                // state stays listed until the new one arrives. Mobile data is compared only as
                // present or absent.
                const Device::Fields& b = device.fields();
                return listed.name() == device.name() && a.platform == b.platform
                    && a.usersBlackList == b.usersBlackList && a.deviceUsageType == b.deviceUsageType
                    && a.mobileData.has_value() == b.mobileData.has_value() && a.uploadLog == b.uploadLog
                    && a.ignoreMisconfiguration == b.ignoreMisconfiguration;
            }
        }
        return false;
    });
    if (!listed)
        qFatal("the hub did not list the device");
}

void DevicesRig::setFeatures(const QList<AccountFeatures>& chosen)
{
    // The same values are collected twice in the same order, once as the document list to store
    // and once as the strings to compare with the hub's account. An empty choice stores an empty
    // list.
    DocumentList list;
    QStringList features;
    for (AccountFeatures feature : chosen) {
        list.append(DocumentValue(value(feature)));
        features.append(value(feature));
    }
    // On a failed write QVERIFY records the failure and leaves this helper, so the wait below is
    // not reached.
    QVERIFY(StoreFixture::await(pins.hub.store.admin->doc(QStringLiteral("accounts/") + PinFamily::account)
                                    .update(DocumentMap { { QStringLiteral("featuresEnabled"), list } }))
                .ok());
    if (!settle([this, &features] {
            const auto account = hub().streams().selectedAccount.currentValue();
            return account && account->featuresEnabled() == features;
        }))
        qFatal("the hub did not deliver the account's features");
}

std::optional<DocumentMap> DevicesRig::storedDevice(const QString& id) const
{
    return pins.hub.store.read(QStringLiteral("devices"), id);
}

void DevicesRig::putHeartbeat(
    const QString& id, const QString& deviceId, qint64 atMs, const DocumentMap& extra)
{
    // Unlike putDevice(), this returns without waiting for a delivery.
    DocumentMap data {
        { QStringLiteral("deviceId"), deviceId },
        { QStringLiteral("lastHeartBeatAt"), Timestamp::fromMillisecondsSinceEpoch(atMs) },
    };
    for (const auto& [key, value] : extra)
        data.insert(key, value);
    pins.hub.put(HeartbeatMetricsService::collectionName + QLatin1Char('/') + id, data);
}

} // namespace zentavo
