#pragma once

#include "ui/devices/heartbeat_chart.h"

namespace zentavo {

// The heartbeat chart of the product's box, which also reports its display output: code 3 is
// the display disconnected, and a box with nobody signed in counts as offline.
class ZentavoBoxHeartbeatChart : public HeartbeatChart {
    Q_OBJECT

public:
    ZentavoBoxHeartbeatChart(const DevicesServices& services, QString deviceId, QWidget* parent = nullptr);
};

} // namespace zentavo
