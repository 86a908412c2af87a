#pragma once

#include "foundation/timer_handle.h"

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QString>

namespace zentavo {

// Turns the desktop's own signals into host events: the login manager's LockedHint of this
// session and the screensaver's ActiveChanged give "screenIsLocked"/"screenIsUnlocked"
// ("multiUsersScreenLocked" while another user has a graphical session), and the login
// manager's PrepareForShutdown gives "willPowerOff", with a delay inhibitor held for a moment
// so the program can stop its session. Without a message bus there are no such events.
class SessionEventWatcher : public QObject {
    Q_OBJECT
public:
    // How long the power-off waits for the program (the login manager caps it, 5 s by default).
    static constexpr qint64 shutdownDelayMs = 3000;

    explicit SessionEventWatcher(QObject* parent = nullptr);

    // Connects to the buses; false (logged once) when neither is there.
    bool start();

Q_SIGNALS:
    void hostEvent(const QString& event);

private Q_SLOTS:
    void onSessionPropertiesChanged(
        const QString& interfaceName, const QVariantMap& changed, const QStringList& invalidated);
    void onScreenSaverActiveChanged(bool active);
    void onPrepareForShutdown(bool start);

private:
    void watchLoginSession();
    void takeShutdownInhibitor();
    void readLockedHint();
    void reportLocked(bool locked);

    QString sessionPath_;
    int lastLocked_ = -1;
    QDBusUnixFileDescriptor shutdownInhibitor_;
    TimerHandle releaseTimer_;
};

} // namespace zentavo
