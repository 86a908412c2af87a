#pragma once

#include "hub/desktop_notifications_bridge.h"
#include "hub/scheduled_notification_request.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

namespace zentavo {

class LogService;
class NativeHost;
class TimeService;

// Tells the child by system notifications what a running session does: its start, the
// start of token use, time that ends soon and use that is not allowed. Also the way the
// apps blocker and the activity reminders reach the notification area.
class LocalNotificationService {
public:
    static inline const QString trackingInfoKey = QStringLiteral("ntf_tracking_info");
    static inline const QString trackingWarningsKey = QStringLiteral("ntf_tracking_warnings");
    static inline const QString trackingErrorsKey = QStringLiteral("ntf_tracking_errors");
    static inline const QString appsBlockedKey = QStringLiteral("apps_blocked");

    LocalNotificationService(LogService& log, TimeService& time, NativeHost& host);
    ~LocalNotificationService();
    LocalNotificationService(const LocalNotificationService&) = delete;
    LocalNotificationService& operator=(const LocalNotificationService&) = delete;

    // Shows a notification now, not waiting for the host; outside the production build the
    // title starts with "[<build type>] ".
    void showMultiplatformNotification(
        const QString& title, const QString& body, const QString& notificationKey);
    void cancelNotification(const QString& notificationKey);
    [[nodiscard]] QCoro::Task<bool> scheduleNotification(ScheduledNotificationRequest request);
    // Cancels every scheduled reminder ("scheduled_activity_notifications").
    [[nodiscard]] QCoro::Task<void> cancelSchedulesByChannelKey();
    [[nodiscard]] QCoro::Task<void> cancelSchedulesByGroupKey(QString groupKey);

private:
    LogService& log_;
    TimeService& time_;
    DesktopNotificationsBridge bridge_;
};

} // namespace zentavo
