#pragma once

#include "foundation/outcome.h"
#include "foundation/timer_handle.h"
#include "foundation/value_stream_controller.h"
#include "model/action.h"
#include "model/device.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <optional>

namespace zentavo {

class ActionService;
class DeviceService;
class GlobalDataHolder;
class SelectedDependenciesService;
class TimeService;

// What the device time panel knows and does, apart from its painting: it follows the hub's
// devices and unhandled commands for one device from its creation to its destruction, says
// whether the device's zone needs a parent's attention, and carries out the panel's choices
// as device-document writes and "Time correction" commands. `changed` is also emitted every
// 5 s (clock-source timer) so that the shown clock moves.
class DeviceTimeModel : public QObject {
    Q_OBJECT

public:
    struct Services {
        SelectedDependenciesService& hub;
        GlobalDataHolder& holder;
        TimeService& time;
        ActionService& actions;
        DeviceService& devices;
    };

    static inline const QString timeCorrection = QStringLiteral("Time correction");
    static constexpr qint64 refreshMs = 5000;

    DeviceTimeModel(Services services, QString deviceId, QObject* parent = nullptr);
    ~DeviceTimeModel() override;
    DeviceTimeModel(const DeviceTimeModel&) = delete;
    DeviceTimeModel& operator=(const DeviceTimeModel&) = delete;

    const QString& deviceId() const { return deviceId_; }
    const std::optional<Device>& device() const { return device_; }
    const std::optional<Action>& pendingTimeCorrection() const { return pendingTimeCorrection_; }
    bool isSyncing() const { return pendingTimeCorrection_.has_value(); }
    // The corrected now.
    QDateTime now() const;

    // The friendly time now in the named zone; none for no zone or an unknown one.
    std::optional<QString> familyLocalTime(const std::optional<QString>& zoneName) const;
    // The clock's value: the zone, a blank and its time (or "N/A"); "N/A" alone without a
    // zone; while a time correction is pending, `syncingText` instead.
    QString clockText(const QString& syncingText) const;
    // The device's zones differ now and nobody settled it.
    bool needsAttention() const;
    // The mismatch text's three values: the system zone (or "N/A"), its time (or empty) and
    // the device's zone (or "N/A").
    QStringList mismatchValues() const;

    // The device counts in its own system zone from now on, pinned.
    [[nodiscard]] QCoro::Task<Outcome<void>> useDeviceTimezone();
    // The product keeps its zone until the system reports another one.
    [[nodiscard]] QCoro::Task<Outcome<void>> keepZentavoTimezone();
    // Pins or releases the zone; releasing it also asks the device to resynchronise.
    [[nodiscard]] QCoro::Task<Outcome<void>> setCustomTimeZone(bool custom);
    [[nodiscard]] QCoro::Task<Outcome<void>> chooseTimeZone(QString zoneName);
    // The refresh icon's tap: a time correction when idle, its cancellation while pending.
    [[nodiscard]] QCoro::Task<Outcome<void>> refreshTapped();

Q_SIGNALS:
    void changed();
    // The time correction became pending or stopped being pending.
    void syncingChanged(bool syncing);

private:
    [[nodiscard]] QCoro::Task<Outcome<void>> update(DocumentMap fields);
    [[nodiscard]] QCoro::Task<Outcome<void>> syncTimeWithServer();
    void setDevices(const QList<Device>& list);
    void setUnhandledActions(const QList<Action>& list);

    Services s_;
    QString deviceId_;
    std::optional<Device> device_;
    std::optional<Action> pendingTimeCorrection_;
    TimerHandle refresh_;
    ValueStreamController<QList<Device>>::Handle devicesListener_;
    ValueStreamController<QList<Action>>::Handle actionsListener_;
};

} // namespace zentavo
