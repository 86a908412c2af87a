#pragma once

#include "model/device.h"

#include <QWidget>

namespace zentavo {

class HeartbeatChart;
struct DevicesServices;

// The sheet of one device's heartbeat chart, with the device's name in its title; the box
// device gets its own reading of the state codes.
class DeviceHeartbeatMetricsDialog : public QWidget {
    Q_OBJECT

public:
    DeviceHeartbeatMetricsDialog(
        const DevicesServices& services, const Device& device, QWidget* parent = nullptr);

    HeartbeatChart* chart() const { return chart_; }
    QString title() const;
    // As wide as a dialog may be.
    QSize sizeHint() const override;

private:
    Device device_;
    HeartbeatChart* chart_ = nullptr;
};

} // namespace zentavo
