#pragma once

#include "foundation/value_stream_controller.h"
#include "model/account.h"
#include "model/device.h"
#include "ui/devices/notification_ttl_type.h"
#include "widgets/state/base_state.h"

#include <optional>

class QLabel;
class QVBoxLayout;

namespace zentavo {

class ScreenFrame;

class InputField;
class ProgressButton;
class SwitchTextField;
class ZtIconButton;
template <class T> class InputDropdownField;
struct DevicesServices;

// The staff's tab of one device: its account and device ids with links into the cloud
// database console and the web app, the location tier of a phone, a log upload and the
// uploaded logs, the debug logging windows of the box, a test notification to a phone and the
// switch that counts the device healthy whatever its set-up.
class DeviceSuperAdminTab : public BaseState {
    Q_OBJECT

public:
    static constexpr int minimumTabHeight = 480;
    static inline const QString noPermissionMessage
        = QStringLiteral("Device is not allowed to receive notifications");
    static inline const QString sentMessage = QStringLiteral("Notification was sent");

    DeviceSuperAdminTab(const DevicesServices& services, QString deviceId, QWidget* parent = nullptr);
    ~DeviceSuperAdminTab() override;

    void dispose() override;

    // The addresses of the tab; the console's three are empty while the console's address
    // is not set.
    QString linkToLogs() const;
    QString linkToDevice() const;
    QString linkToAccount() const;
    QString fullDeviceWebUrl() const;
    QString fullAccountWebUrl() const;

    // A chosen logging window for the channel: from now for that long.
    void onChangedSelectedTime(qint64 seconds, const QString& key);
    // A ticked box logs from now for the entry's window; an unticked one ends it now.
    void onChangedLogging(const QString& key, bool on);
    void sendNotification();

    NotificationTtlType ttl() const { return ttl_; }
    const std::optional<Device>& device() const { return device_; }

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    QString accountIdText() const;
    QWidget* idRow(const QString& id, const QString& name, std::function<QString()> copied,
        std::function<QString()> link);
    void buildLogging();
    void write(DocumentMap fields);

    const DevicesServices& s_;
    QString deviceId_;
    std::optional<Device> device_;
    std::optional<Account> account_;
    NotificationTtlType ttl_ = NotificationTtlType::ONE_MINUTE;
    bool sending_ = false;
    ScreenFrame* frame_ = nullptr;
    QLabel* accountId_ = nullptr;
    QLabel* deviceIdLabel_ = nullptr;
    QList<ZtIconButton*> consoleLinks_;
    QWidget* tierRow_ = nullptr;
    InputDropdownField<LocationAccuracyTier>* tier_ = nullptr;
    ProgressButton* upload_ = nullptr;
    ProgressButton* openLogs_ = nullptr;
    QWidget* logging_ = nullptr;
    // The logging map the rows were last built from.
    std::optional<DocumentMap> shownLogging_;
    QVBoxLayout* loggingRows_ = nullptr;
    QWidget* messageRow_ = nullptr;
    InputField* message_ = nullptr;
    InputDropdownField<NotificationTtlType>* ttlField_ = nullptr;
    ProgressButton* send_ = nullptr;
    SwitchTextField* ignore_ = nullptr;
    ValueStreamController<QList<Device>>::Handle devicesListener_;
    ValueStreamController<Account>::Handle accountListener_;
    bool listening_ = false;
};

} // namespace zentavo
