#pragma once

#include "foundation/permission_enum.h"
#include "foundation/value_stream_controller.h"
#include "model/account.h"
#include "model/avatar.h"
#include "model/device.h"
#include "widgets/state/base_state.h"

#include <optional>

class QVBoxLayout;

namespace zentavo {

class ScreenFrame;

struct DevicesServices;

// The health of one device at the top of its settings: the state with its shortcuts (the
// heartbeat chart, the sessions, the event log), who uses the device (which turns tracking,
// blocking and notifications on or off together), the permissions each protection needs with
// a fix guide for each missing one, the companion browser protection and the daily pause of
// notifications. Every control shows the device record the hub last delivered.
class DeviceHealthWidget : public BaseState {
    Q_OBJECT

public:
    DeviceHealthWidget(const DevicesServices& services, QString deviceId, QWidget* parent = nullptr);
    ~DeviceHealthWidget() override;

    void dispose() override;

    // The one write a choice of who uses the device makes, or none (the same type, a device
    // that is neither a phone nor a computer).
    static std::optional<DocumentMap> usageChange(const Device& device, DeviceUsageType chosen);
    // The fix guide's key of a permission (page "page_device_view").
    static QString fixGuideKey(PermissionEnum permission);

    void onUsageTypeSelected(const std::optional<DeviceUsageType>& chosen);
    bool isLoading() const { return !initialised() || !device_; }
    const std::optional<Device>& device() const { return device_; }

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    QWidget* header(const Device& device);
    QWidget* settings(const Device& device);
    QWidget* permissionStatusWidget(PermissionEnum permission, bool granted, bool optional = false);
    QWidget* orvaneStatusWidget(const Device& device);
    QWidget* deviceTypeView(DeviceUsageType type);
    QWidget* sectionTitle(const char* key, const char* tooltipKey);
    QCoro::Task<void> navigateToPermissionScreen(PermissionEnum permission);
    void write(DocumentMap fields);

    // What the panel was last built from; deliveries that change none of it build nothing.
    struct Shown {
        Device device;
        std::optional<Account> account;
        bool parent = false;
        bool superAdmin = false;
        bool operator==(const Shown&) const = default;
    };

    const DevicesServices& s_;
    QString deviceId_;
    std::optional<Shown> shown_;
    std::optional<Device> device_;
    std::optional<Account> account_;
    std::optional<Avatar> avatar_;
    ScreenFrame* frame_ = nullptr;
    QWidget* content_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    ValueStreamController<QList<Device>>::Handle devicesListener_;
    ValueStreamController<Account>::Handle accountListener_;
    ValueStreamController<Avatar>::Handle avatarListener_;
    bool listening_ = false;
};

} // namespace zentavo
