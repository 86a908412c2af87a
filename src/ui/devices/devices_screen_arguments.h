#pragma once

#include "model/device_health.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace zentavo {

// What the devices section is opened with: a device whose popup opens at once, the health
// titles its table starts filtered to, and the two flags the popup is opened with.
struct DevicesScreenArguments {
    std::optional<QString> redirectDeviceId {};
    std::optional<QList<DeviceHealth>> healthFilter {};
    bool scrollToBottom = false;
    bool timezoneMismatch = false;

    // From the web address's texts: "healthFilter" a comma list of health names (exact case,
    // unknown names dropped), the flags true only for the text "true". From the desktop's map
    // the same keys may hold a list of names and real booleans instead; a text reads as on the
    // web.
    static DevicesScreenArguments fromRoutingData(const QVariantMap& data);

    QString toString() const;
    bool operator==(const DevicesScreenArguments&) const = default;
};

} // namespace zentavo
