#pragma once

#include "foundation/result.h"
#include "foundation/timer_handle.h"
#include "model/user.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

namespace zentavo {

class AvatarService;
class DeviceService;
class SelectedIdsSource;
class LogService;
class TimeService;
class UserService;
struct HubStreams;

// Keeps the zone fields of the selected child, user and device current: the whole-hour
// offset of the program's clock on the child and the user, the operating system's zone on
// the device. Runs once when started, then every 15 minutes.
class HubTimezoneSync {
public:
    static constexpr qint64 periodMs = 900'000;
    using ZoneReader = std::function<QCoro::Task<std::optional<QString>>()>;

    struct Services {
        AvatarService& avatars;
        UserService& users;
        DeviceService& devices;
    };

    // An empty reader reads the operating system's zone.
    HubTimezoneSync(HubStreams& streams, SelectedIdsSource& ids, TimeService& time, LogService& log,
        Services services, ZoneReader readSystemZone = {});

    void start();
    void stop();
    bool isRunning() const { return timer_.isActive(); }

    void updateTimezone();
    [[nodiscard]] Result<bool> updateUserTimeZone(const std::optional<User>& user, double offset);
    QCoro::Task<void> syncSystemTimezone();
    // Whole hours, truncated toward zero: +5:30 gives 5.0, -3:30 gives -3.0.
    double getTimezoneOffset() const;

private:
    HubStreams& streams_;
    SelectedIdsSource& ids_;
    TimeService& time_;
    LogService& log_;
    Services services_;
    ZoneReader readSystemZone_;
    TimerHandle timer_;
};

} // namespace zentavo
