#include "host/session_event_watcher.h"

#include "foundation/clock_source.h"
#include "foundation/log_service.h"
#include "host/desktop_bus.h"
#include "host/native_names.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

#include <unistd.h>

namespace zentavo {

namespace {

const QString loginService = QStringLiteral("org.freedesktop.login1");
const QString loginPath = QStringLiteral("/org/freedesktop/login1");
const QString loginManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString loginSession = QStringLiteral("org.freedesktop.login1.Session");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

} // namespace

SessionEventWatcher::SessionEventWatcher(QObject* parent)
    : QObject(parent)
{
}

bool SessionEventWatcher::start()
{
    QDBusConnection session = QDBusConnection::sessionBus();
    QDBusConnection system = QDBusConnection::systemBus();
    if (!session.isConnected() && !system.isConnected()) {
        LogService::instance().info(
            QStringLiteral("No desktop message bus: screen-lock and power-off events are off"));
        return false;
    }
    if (session.isConnected()) {
        for (const auto& [service, path] : { std::pair { QStringLiteral("org.freedesktop.ScreenSaver"),
                                                 QStringLiteral("/org/freedesktop/ScreenSaver") },
                 std::pair {
                     QStringLiteral("org.gnome.ScreenSaver"), QStringLiteral("/org/gnome/ScreenSaver") } }) {
            session.connect(service, path, service, QStringLiteral("ActiveChanged"), this,
                SLOT(onScreenSaverActiveChanged(bool)));
        }
    }
    if (system.isConnected()) {
        system.connect(loginService, loginPath, loginManager, QStringLiteral("PrepareForShutdown"), this,
            SLOT(onPrepareForShutdown(bool)));
        takeShutdownInhibitor();
        watchLoginSession();
    }
    return true;
}

void SessionEventWatcher::watchLoginSession()
{
    // A program the web guard started in a child's session runs outside that session, as its
    // own account: the guard names the session it serves.
    const QString named = qEnvironmentVariable("XDG_SESSION_ID");
    QDBusMessage message = DesktopBus::loginManagerCall(
        named.isEmpty() ? QStringLiteral("GetSessionByPID") : QStringLiteral("GetSession"));
    if (named.isEmpty())
        message << static_cast<uint>(::getpid());
    else
        message << named;
    DesktopBus::call(QDBusConnection::systemBus(), message, this, [this](const QDBusMessage& reply) {
        if (!DesktopBus::isReply(reply)) {
            LogService::instance().info(
                QStringLiteral("No login session found: screen-lock events come from the "
                               "screensaver only"));
            return;
        }
        sessionPath_ = qdbus_cast<QDBusObjectPath>(reply.arguments().constFirst()).path();
        QDBusConnection::systemBus().connect(loginService, sessionPath_, propertiesInterface,
            QStringLiteral("PropertiesChanged"), this,
            SLOT(onSessionPropertiesChanged(QString, QVariantMap, QStringList)));
    });
}

void SessionEventWatcher::takeShutdownInhibitor()
{
    if (shutdownInhibitor_.isValid()) {
        return;
    }
    QDBusMessage message = DesktopBus::loginManagerCall(QStringLiteral("Inhibit"));
    message << QStringLiteral("shutdown") << QStringLiteral("Zentavo")
            << QStringLiteral("Stopping the session") << QStringLiteral("delay");
    DesktopBus::call(QDBusConnection::systemBus(), message, this, [this](const QDBusMessage& reply) {
        if (DesktopBus::isReply(reply)) {
            shutdownInhibitor_ = qdbus_cast<QDBusUnixFileDescriptor>(reply.arguments().constFirst());
        }
    });
}

void SessionEventWatcher::onSessionPropertiesChanged(
    const QString& interfaceName, const QVariantMap& changed, const QStringList& invalidated)
{
    if (interfaceName != loginSession) {
        return;
    }
    const auto hint = changed.constFind(QStringLiteral("LockedHint"));
    if (hint != changed.constEnd()) {
        reportLocked(hint->toBool());
    } else if (invalidated.contains(QStringLiteral("LockedHint"))) {
        readLockedHint();
    }
}

void SessionEventWatcher::readLockedHint()
{
    QDBusMessage message = QDBusMessage::createMethodCall(
        loginService, sessionPath_, propertiesInterface, QStringLiteral("Get"));
    message << loginSession << QStringLiteral("LockedHint");
    DesktopBus::call(QDBusConnection::systemBus(), message, this, [this](const QDBusMessage& reply) {
        if (DesktopBus::isReply(reply)) {
            reportLocked(qdbus_cast<QDBusVariant>(reply.arguments().constFirst()).variant().toBool());
        }
    });
}

void SessionEventWatcher::onScreenSaverActiveChanged(bool active)
{
    reportLocked(active);
}

void SessionEventWatcher::reportLocked(bool locked)
{
    // The login manager and the screensaver often both report one lock.
    if (lastLocked_ == static_cast<int>(locked)) {
        return;
    }
    lastLocked_ = static_cast<int>(locked);
    if (!locked) {
        Q_EMIT hostEvent(NativeNames::screenIsUnlocked);
        return;
    }
    if (!QDBusConnection::systemBus().isConnected()) {
        Q_EMIT hostEvent(NativeNames::screenIsLocked);
        return;
    }
    // Another user with a graphical session on a seat means several users share this PC.
    const QDBusMessage message = DesktopBus::loginManagerCall(QStringLiteral("ListSessions"));
    DesktopBus::call(QDBusConnection::systemBus(), message, this, [this](const QDBusMessage& reply) {
        bool otherUser = false;
        if (DesktopBus::isReply(reply)) {
            const auto argument = reply.arguments().constFirst().value<QDBusArgument>();
            argument.beginArray();
            while (!argument.atEnd()) {
                QString id;
                uint uid = 0;
                QString user;
                QString seat;
                QDBusObjectPath path;
                argument.beginStructure();
                argument >> id >> uid >> user >> seat >> path;
                argument.endStructure();
                otherUser = otherUser || (uid != ::getuid() && !seat.isEmpty());
            }
            argument.endArray();
        }
        Q_EMIT hostEvent(otherUser ? NativeNames::multiUsersScreenLocked : NativeNames::screenIsLocked);
    });
}

void SessionEventWatcher::onPrepareForShutdown(bool start)
{
    if (!start) {
        // The power-off was cancelled: hold the next one back again.
        takeShutdownInhibitor();
        return;
    }
    Q_EMIT hostEvent(NativeNames::willPowerOff);
    releaseTimer_ = ClockSource::singleShot(
        shutdownDelayMs, this, [this] { shutdownInhibitor_ = QDBusUnixFileDescriptor(); });
}

} // namespace zentavo

#include "moc_session_event_watcher.cpp"
