#include "hub/desktop_notifications_bridge.h"

#include "foundation/document_map.h"
#include "foundation/log_service.h"
#include "host/native_host.h"
#include "host/native_names.h"

namespace zentavo {

namespace {
const QString methodNameKey = QStringLiteral("methodName");
} // namespace

DesktopNotificationsBridge::DesktopNotificationsBridge(LogService& log, NativeHost& host)
    : log_(log)
    , host_(host)
{
}

QCoro::Task<bool> DesktopNotificationsBridge::showNotification(QString body, QString title)
{
    // The host shows every call as a new notification, so no key is sent.
    const DocumentMap argument { { NativeNames::titleKey, title }, { NativeNames::bodyKey, body } };
    const NativeReply reply
        = co_await host_.invoke(NativeNames::notificationsChannel, NativeNames::showNotification, argument);
    if (reply.isFailure()) {
        log_.error(QStringLiteral("Error showing Windows notification: ") + reply.toError().toString(),
            DocumentMap { { methodNameKey, QStringLiteral("showNotification") } });
        co_return false;
    }
    co_return reply.result().isBool() && reply.result().toBool();
}

QCoro::Task<bool> DesktopNotificationsBridge::cancelNotification(QString key)
{
    log_.info(QStringLiteral("Windows cancelNotification not yet implemented"),
        DocumentMap {
            { methodNameKey, QStringLiteral("cancelNotification") }, { QStringLiteral("id"), key } });
    co_return false;
}

QCoro::Task<bool> DesktopNotificationsBridge::scheduleNotification(ScheduledNotificationRequest request)
{
    log_.info(QStringLiteral("Windows scheduled notifications not yet implemented"),
        DocumentMap { { methodNameKey, QStringLiteral("scheduleNotification") },
            { QStringLiteral("id"), request.notificationKey },
            { QStringLiteral("channelKey"), notificationChannelKey(request.type) } });
    co_return false;
}

QCoro::Task<bool> DesktopNotificationsBridge::cancelSchedulesByChannelKey()
{
    log_.info(QStringLiteral("Windows cancelSchedulesByChannelKey not yet implemented"),
        DocumentMap { { methodNameKey, QStringLiteral("cancelSchedulesByChannelKey") },
            { QStringLiteral("channelKey"), notificationChannelKey(NotificationType::SCHEDULED) } });
    co_return false;
}

QCoro::Task<bool> DesktopNotificationsBridge::cancelSchedulesByGroupKey(QString groupKey)
{
    log_.info(QStringLiteral("Windows cancelSchedulesByGroupKey not yet implemented"),
        DocumentMap { { methodNameKey, QStringLiteral("cancelSchedulesByGroupKey") },
            { QStringLiteral("groupKey"), groupKey } });
    co_return false;
}

} // namespace zentavo
