#include "host/desktop_bus.h"

#include <QDBusPendingCallWatcher>

namespace zentavo {

void DesktopBus::call(
    const QDBusConnection& bus, const QDBusMessage& message, QObject* context, ReplyHandler handler)
{
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
        [watcher, handler = std::move(handler)](QDBusPendingCallWatcher*) {
            handler(watcher->reply());
            watcher->deleteLater();
        });
}

QDBusMessage DesktopBus::loginManagerCall(const QString& method)
{
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"),
        QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"), method);
}

} // namespace zentavo
