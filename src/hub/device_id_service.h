#pragma once

#include "services/device_id_source.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace zentavo {

class NativeHost;

// This PC's stable identity, kept by the desktop host; the id of the PC's device record.
// The host answers asynchronously, so the id is learnt once at start-up (fetchOrCreate)
// and then given to the synchronous readers of the device-id seam.
class DeviceIdService final : public DeviceIdSource {
public:
    explicit DeviceIdService(NativeHost& host);

    // Asks the host for its id (made on first use) and remembers it; "" when the host
    // answers nothing usable or reports an error of its own. Other failures reach the caller.
    [[nodiscard]] QCoro::Task<QString> fetchOrCreate();
    // The id learnt so far; "" before the host has answered.
    QString getOrCreate() override { return deviceId_; }
    // Makes the host keep this id from now on.
    [[nodiscard]] QCoro::Task<void> storeDeviceId(QString deviceId);

    // The country of the system locale, retired codes replaced; none without a country.
    static std::optional<QString> getRegionCode();
    static std::optional<QString> regionCodeOf(const QString& countryCode);

private:
    NativeHost& host_;
    QString deviceId_;
};

} // namespace zentavo
