#pragma once

#include "model/device.h"

#include <QList>
#include <QWidget>
#include <optional>

namespace zentavo {

// The devices a record concerns, as chips that wrap like words: each the device's platform
// picture (or the device-hub symbol) 20 high and its name; a tap opens the device's detail
// view in a popup. An empty list shows "—".
class DevicesTextWidget : public QWidget {
    Q_OBJECT

public:
    explicit DevicesTextWidget(QList<Device> devices, QWidget* parent = nullptr);
    // One device; none is the empty list.
    static DevicesTextWidget* single(const std::optional<Device>& device, QWidget* parent = nullptr);

    // Opens the detail view of `device` in a popup.
    static void onTapDevice(const Device& device, QWidget* context);

    const QList<Device>& devices() const { return devices_; }

private:
    QList<Device> devices_;
};

} // namespace zentavo
