#pragma once

#include "guard/login_session.h"
#include "guard/session_control.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QMap>
#include <QObject>
#include <QSet>

#include <functional>
#include <optional>

class QDBusMessage;

namespace zentavo {

// The login manager's (logind's) sessions, followed on the system bus: those there at the
// start, then each new and each removed one, each read once (its account, type, class, X
// display, first process). Locking and ending sessions go to it too. No call blocks.
class LoginManager : public QObject, public SessionControl {
    Q_OBJECT
public:
    static inline const QString serviceName = QStringLiteral("org.freedesktop.login1");
    static inline const QString objectPath = QStringLiteral("/org/freedesktop/login1");
    static inline const QString managerInterface = QStringLiteral("org.freedesktop.login1.Manager");
    static inline const QString sessionInterface = QStringLiteral("org.freedesktop.login1.Session");

    explicit LoginManager(QDBusConnection bus, QObject* parent = nullptr);

    // Starts following; false when the bus does not carry the login manager's signals.
    bool start();
    QList<LoginSession> sessions() const { return sessions_.values(); }
    std::optional<LoginSession> session(const QString& id) const;

    bool hasGraphicalSession(uint uid) override;
    bool lockSessions(uint uid) override;
    void endSession(const QString& session) override;

Q_SIGNALS:
    void sessionAdded(const LoginSession& session);
    void sessionRemoved(const QString& id);

private Q_SLOTS:
    void onSessionNew(const QString& id, const QDBusObjectPath& path);
    void onSessionRemoved(const QString& id, const QDBusObjectPath& path);

private:
    void readSession(const QString& id, const QString& path);
    void send(const QDBusMessage& message, std::function<void(const QDBusMessage&)> handler);

    QDBusConnection bus_;
    QMap<QString, LoginSession> sessions_;
    // Announced, not yet read.
    QSet<QString> reading_;
};

} // namespace zentavo
