/*
 * Adds the maps' services to the devices rig, and writes and removes location stays in the
 * family's store. The services exist only after start(), which starts the hub first and fills the
 * bundle last, since the bundle is made from the others. Teardown goes the other way: the window,
 * the bundle, then the services behind it.
 */
#include "support/ui/maps_rig.h"

#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "foundation/log_service.h"
#include "foundation/timestamp.h"
#include "model/avatar_breadcrumb.h"
#include "services/avatar_location_service.h"
#include "services/google_geocoding_service.h"
#include "services/heartbeat_metrics_service.h"
#include "services/uuid_service.h"
#include "support/cloud/store_fixture.h"
#include "widgets/maps/drawn_map_tile_source.h"

#include <QTest>

namespace zentavo {

MapsRig::MapsRig(qint64 nowMs)
    : DevicesRig(nowMs)
{
}

MapsRig::~MapsRig()
{
    // The maps shown read these services until they go.
    pins.window.reset();
    maps.reset();
    geocoding.reset();
    locations.reset();
}

SelectedDependenciesService& MapsRig::start()
{
    SelectedDependenciesService& started = DevicesRig::start();
    locations = std::make_unique<AvatarLocationService>(
        pins.hub.provider.firestore(), pins.holder(), LogService::instance());
    // Lookups go through the hub rig's own HTTP object, the same one on which tests set their
    // replies.
    geocoding = std::make_unique<GoogleGeocodingService>(pins.hub.provider.firestore(), pins.hub.http,
        LogService::instance(), QStringLiteral("https://geocoding.test"), QString());
    // The tile source is a factory: each call makes a new source that belongs to the caller.
    maps = std::make_unique<MapsServices>(MapsServices {
        .hub = started,
        .time = pins.time(),
        .locations = *locations,
        .heartbeats = *heartbeats,
        .geocoding = *geocoding,
        .uuids = UUIDService::instance(),
        .tileSource = [] { return std::make_unique<DrawnMapTileSource>(); },
    });
    return started;
}

void MapsRig::putStay(const QString& id, const QString& avatarId, const QString& deviceId, double latitude,
    double longitude, qint64 startMs, qint64 lastMs)
{
    // Times are milliseconds since the epoch: from now() - 600000 to now() is a stay of ten
    // minutes. The accuracy is the same for each stay.
    const AvatarBreadcrumb stay(id,
        AvatarBreadcrumb::Fields {
            .avatarId = avatarId,
            .deviceId = deviceId,
            .lat = latitude,
            .lon = longitude,
            .accuracy = 10,
            .startAt = Timestamp::fromMillisecondsSinceEpoch(startMs),
            .lastRecordedAt = Timestamp::fromMillisecondsSinceEpoch(lastMs),
        });
    putInAccount(QStringLiteral("avatar_location_breadcrumbs/") + id, stay.forRequest());
}

void MapsRig::removeStay(const QString& id)
{
    // Waits for the store's answer before going on. If the removal fails, QVERIFY records the
    // failure and leaves this helper only; the calling test runs on unless it checks for itself.
    QVERIFY(StoreFixture::await(
        pins.hub.store.admin->doc(accountPath(QStringLiteral("avatar_location_breadcrumbs/") + id)).remove())
                .ok());
}

} // namespace zentavo
