#pragma once

#include <QString>

namespace zentavo {

// A session of the login manager, as the guard reads it.
struct LoginSession {
    // The login manager's id ("c1", "3").
    QString id;
    uint uid = 0;
    // "x11", "wayland", "tty", "mir" or "unspecified".
    QString type;
    // "user", "greeter", "lock-screen" or "background".
    QString sessionClass;
    // The X display of an X11 session (":0"); "" otherwise.
    QString display;
    // The session's first process.
    qint64 leader = 0;
    bool remote = false;

    // An account's own session at the screen (not the login screen's, not a background one).
    bool isUsers() const { return sessionClass == QStringLiteral("user"); }
    bool isGraphical() const { return type == QStringLiteral("x11") || type == QStringLiteral("wayland"); }
    // An id that can name a folder.
    bool hasPlainId() const;

    bool operator==(const LoginSession&) const = default;
};

} // namespace zentavo
