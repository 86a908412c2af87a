/*
 * Keeps a map of login sessions current from D-Bus signals and asynchronous replies. An announced
 * id waits in reading_ until its properties arrive, then moves to sessions_ and is signalled; a
 * removal takes it out of both. The questions about an account are answered from sessions_ alone,
 * so a session still being read does not count yet.
 */
#include "guard/login_manager.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>

namespace zentavo {

namespace {

constexpr int loginCallTimeoutMs = 10'000;

QDBusMessage managerCall(const QString& method)
{
    return QDBusMessage::createMethodCall(
        LoginManager::serviceName, LoginManager::objectPath, LoginManager::managerInterface, method);
}

// A session's properties (GetAll's a{sv}) as the guard reads them.
LoginSession sessionFromProperties(const QString& id, const QVariantMap& properties)
{
    // A property missing from the map leaves an empty text, zero or false in its field.
    LoginSession session;
    session.id = id;
    const QVariant user = properties.value(QStringLiteral("User"));
    // The bus library hands over a nested structure still packed, so it is taken apart by hand.
    // Without the property, uid keeps the default of LoginSession.
    if (user.canConvert<QDBusArgument>()) {
        // (uo): the account's uid and its object.
        const QDBusArgument argument = user.value<QDBusArgument>();
        QDBusObjectPath path;
        argument.beginStructure();
        // The object path is not used, but has to be read to get to the structure's end.
        argument >> session.uid >> path;
        argument.endStructure();
    }
    session.type = properties.value(QStringLiteral("Type")).toString();
    session.sessionClass = properties.value(QStringLiteral("Class")).toString();
    session.display = properties.value(QStringLiteral("Display")).toString();
    session.leader = properties.value(QStringLiteral("Leader")).toLongLong();
    session.remote = properties.value(QStringLiteral("Remote")).toBool();
    return session;
}

} // namespace

LoginManager::LoginManager(QDBusConnection bus, QObject* parent)
    : QObject(parent)
    , bus_(std::move(bus))
{
}

void LoginManager::send(const QDBusMessage& message, std::function<void(const QDBusMessage&)> handler)
{
    // The watcher is a child of this object, so a reply that arrives after the manager is
    // destroyed calls no handler.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(message, loginCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [watcher, handler = std::move(handler)] {
        // Deletion waits for the event loop, so the reply can still be read on the next line.
        watcher->deleteLater();
        handler(watcher->reply());
    });
}

bool LoginManager::start()
{
    // The slots' argument types must be known by name for the bus to deliver the signals.
    qRegisterMetaType<QDBusObjectPath>();
    const bool following
        = bus_.connect(serviceName, objectPath, managerInterface, QStringLiteral("SessionNew"), this,
              SLOT(onSessionNew(QString, QDBusObjectPath)))
        && bus_.connect(serviceName, objectPath, managerInterface, QStringLiteral("SessionRemoved"), this,
            SLOT(onSessionRemoved(QString, QDBusObjectPath)));
    // Asked after the signals are connected, so a session that starts in between is not missed. It
    // may then turn up both in the list and in a signal; onSessionNew drops the second.
    send(managerCall(QStringLiteral("ListSessions")), [this](const QDBusMessage& reply) {
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            qWarning("The login manager's sessions cannot be listed: %s", qPrintable(reply.errorMessage()));
            return;
        }
        // a(susso): id, uid, user name, seat, object.
        const QDBusArgument list = reply.arguments().constFirst().value<QDBusArgument>();
        // The values must be taken in exactly the order of the signature.
        list.beginArray();
        while (!list.atEnd()) {
            QString id, name, seat;
            uint uid = 0;
            QDBusObjectPath path;
            list.beginStructure();
            list >> id >> uid >> name >> seat >> path;
            list.endStructure();
            onSessionNew(id, path);
        }
        list.endArray();
    });
    return following;
}

std::optional<LoginSession> LoginManager::session(const QString& id) const
{
    const auto it = sessions_.constFind(id);
    if (it == sessions_.constEnd())
        return std::nullopt;
    return *it;
}

void LoginManager::onSessionNew(const QString& id, const QDBusObjectPath& path)
{
    // Whichever announcement comes first starts the read: if session "c2" is listed while its
    // SessionNew read is still pending, it is in reading_ and is not read again.
    if (sessions_.contains(id) || reading_.contains(id))
        return;
    reading_.insert(id);
    readSession(id, path.path());
}

void LoginManager::readSession(const QString& id, const QString& path)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        serviceName, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"));
    call << sessionInterface;
    send(call, [this, id](const QDBusMessage& reply) {
        // Removed while it was read: nothing to follow.
        if (!reading_.remove(id))
            return;
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            qWarning("Session %s of the login manager cannot be read: %s", qPrintable(id),
                qPrintable(reply.errorMessage()));
            // The id is in neither collection now, so another announcement of it would be read
            // afresh.
            return;
        }
        QVariantMap properties;
        reply.arguments().constFirst().value<QDBusArgument>() >> properties;
        const LoginSession session = sessionFromProperties(id, properties);
        // Stored before the signal, so a slot that looks the session up finds it.
        sessions_.insert(id, session);
        Q_EMIT sessionAdded(session);
    });
}

void LoginManager::onSessionRemoved(const QString& id, const QDBusObjectPath&)
{
    reading_.remove(id);
    // Signalled just for sessions that had been added, so a removal during the read passes without
    // either signal.
    if (sessions_.remove(id))
        Q_EMIT sessionRemoved(id);
}

bool LoginManager::hasGraphicalSession(uint uid)
{
    for (const LoginSession& session : std::as_const(sessions_)) {
        if (session.uid == uid && session.isGraphical())
            return true;
    }
    return false;
}

// True means a lock was requested for at least one session, not that it is locked: the replies
// come later and failures are logged. An account with one graphical and one other session gets one
// call and true; with none graphical, no call and false.
bool LoginManager::lockSessions(uint uid)
{
    bool any = false;
    for (const LoginSession& session : std::as_const(sessions_)) {
        if (session.uid != uid || !session.isGraphical())
            continue;
        any = true;
        QDBusMessage call = managerCall(QStringLiteral("LockSession"));
        call << session.id;
        // The id is copied, as the reply arrives after the loop's reference is gone.
        send(call, [id = session.id](const QDBusMessage& reply) {
            if (reply.type() == QDBusMessage::ErrorMessage)
                qWarning(
                    "Session %s could not be locked: %s", qPrintable(id), qPrintable(reply.errorMessage()));
        });
    }
    return any;
}

// The id is passed on without a lookup in sessions_, so a session not yet read can be ended too;
// an unknown one is left to the login manager to refuse. The entry goes when SessionRemoved
// arrives, not here.
void LoginManager::endSession(const QString& session)
{
    qWarning("Ending session %s", qPrintable(session));
    QDBusMessage call = managerCall(QStringLiteral("TerminateSession"));
    call << session;
    send(call, [session](const QDBusMessage& reply) {
        if (reply.type() == QDBusMessage::ErrorMessage)
            qWarning(
                "Session %s could not be ended: %s", qPrintable(session), qPrintable(reply.errorMessage()));
    });
}

} // namespace zentavo
