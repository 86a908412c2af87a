#pragma once

#include "hub/scheduled_notification_request.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace zentavo {

class LogService;
class NativeHost;

// The desktop host's notifications channel. The host only shows notifications: each call a
// new one. Cancelling and scheduling are logged and answered with no.
class DesktopNotificationsBridge {
public:
    DesktopNotificationsBridge(LogService& log, NativeHost& host);

    // Yes only when the host answers yes; a failure is logged and answers no.
    [[nodiscard]] QCoro::Task<bool> showNotification(QString body, QString title);
    [[nodiscard]] QCoro::Task<bool> cancelNotification(QString key);
    [[nodiscard]] QCoro::Task<bool> scheduleNotification(ScheduledNotificationRequest request);
    [[nodiscard]] QCoro::Task<bool> cancelSchedulesByChannelKey();
    [[nodiscard]] QCoro::Task<bool> cancelSchedulesByGroupKey(QString groupKey);

private:
    LogService& log_;
    NativeHost& host_;
};

} // namespace zentavo
