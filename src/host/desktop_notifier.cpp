#include "host/desktop_notifier.h"

#include "host/desktop_bus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace zentavo {

DesktopNotifier::DesktopNotifier(QObject* parent)
    : QObject(parent)
{
}

void DesktopNotifier::show(const QString& title, const QString& body, std::function<void(bool shown)> shown)
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        shown(false);
        return;
    }
    QDBusMessage message = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"), QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("Notify"));
    // Each call is a new notification (no id to replace), shown for the server's usual time.
    message << applicationName << 0U << QString() << title << body << QStringList() << QVariantMap() << -1;
    DesktopBus::call(bus, message, this,
        [shown = std::move(shown)](const QDBusMessage& reply) { shown(DesktopBus::isReply(reply)); });
}

} // namespace zentavo

#include "moc_desktop_notifier.cpp"
