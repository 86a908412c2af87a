#pragma once

#include "services/device_id_source.h"

#include <QString>

#include <utility>

namespace zentavo {

// A host that always answers the same device id.
class FixedDeviceId final : public DeviceIdSource {
public:
    explicit FixedDeviceId(QString id = {})
        : id(std::move(id))
    {
    }

    QString getOrCreate() override { return id; }

    QString id;
};

} // namespace zentavo
