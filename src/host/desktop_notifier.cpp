#include "host/desktop_notifier.h"

#include "host/desktop_bus.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QIcon>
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
    DesktopBus::call(bus, notifyMessage(title, body), this,
        [shown = std::move(shown)](const QDBusMessage& reply) { shown(DesktopBus::isReply(reply)); });
}

QDBusMessage DesktopNotifier::notifyMessage(const QString& title, const QString& body)
{
    QDBusMessage message = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"), QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("Notify"));
    QVariantMap hints;
    const QString entry = QGuiApplication::desktopFileName();
    if (!entry.isEmpty())
        hints.insert(QStringLiteral("desktop-entry"), entry);
    // Each call is a new notification (no id to replace), shown for the server's usual time.
    message << applicationName << 0U << QGuiApplication::windowIcon().name() << title << body << QStringList()
            << hints << -1;
    return message;
}

} // namespace zentavo

#include "moc_desktop_notifier.cpp"
