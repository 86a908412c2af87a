#pragma once

#include "ui/devices/heartbeat_chart.h"

namespace zentavo {

// The heartbeat chart of a phone or a computer: code 2 is online with nobody signed in.
class GeneralHeartbeatChart : public HeartbeatChart {
    Q_OBJECT

public:
    GeneralHeartbeatChart(const DevicesServices& services, QString deviceId, QWidget* parent = nullptr);
};

} // namespace zentavo
