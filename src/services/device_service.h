#pragma once

#include "cloud/collection_reference.h"
#include "foundation/document_map.h"
#include "foundation/outcome.h"
#include "foundation/stream.h"
#include "model/device.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace zentavo {

class AppSharedPreferences;
class DeviceIdSource;
class DocumentDatabase;
class LogService;
class SelectedIdsSource;
class SelectedIdsWriter;
class TimeService;
class WriteBatch;

// The family's devices (root "devices") and the facts of this machine, which registers itself
// as a desktop.
class DeviceService {
public:
    // The primary screen's size in physical pixels, none without a screen. The widgets layer
    // supplies the real one (services do not reach the screens).
    using ScreenSizeSource = std::function<std::optional<QSizeF>()>;

    struct Dependencies {
        std::shared_ptr<DocumentDatabase> database;
        SelectedIdsSource& ids;
        SelectedIdsWriter& writer;
        LogService& log;
        TimeService& time;
        AppSharedPreferences& preferences;
        DeviceIdSource& deviceIds;
        ScreenSizeSource screenSize {};
    };

    explicit DeviceService(Dependencies dependencies);

    // Devices whose "accountIds" holds the account; none for an empty id.
    std::optional<Stream<QList<Device>>> devicesByAccountIdStream(const QString& accountId);

    // Keys may be dotted paths ("allowances.mon.warningSeconds") and hold array markers.
    [[nodiscard]] QCoro::Task<Outcome<void>> update(QString id, DocumentMap fields);
    [[nodiscard]] QCoro::Task<Outcome<void>> remove(QString id);
    void update(WriteBatch& batch, const QString& id, const DocumentMap& fields);
    void remove(WriteBatch& batch, const QString& id);

    // Registers this machine under the selected account (the set-up fields only when its
    // document exists, the whole record otherwise), then publishes the device id. Without an
    // account nothing is written (the outcome says so) and the id is still published.
    [[nodiscard]] QCoro::Task<Outcome<void>> setupNewDevice(Device device);

    // The base map with this machine's facts added.
    DocumentMap getDeviceDetails(const DocumentMap& base = {}) const;
    Device getLocalDevice() const;
    // The system's country code ("GB"), "" when unknown.
    static QString getRegionCode();
    // The first three numbers of a kernel version ("6.1.0-18-amd64" gives "6.1.0").
    static QString versionOfKernel(const QString& kernelVersion);

    const CollectionReference& deviceCollection() const { return devices_; }

private:
    Dependencies d_;
    CollectionReference devices_;
};

} // namespace zentavo
