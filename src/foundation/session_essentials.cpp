#include "foundation/session_essentials.h"

namespace zentavo {

const QSet<QString>& SessionEssentials::names()
{
    static const QSet<QString> names {
        // Display servers: the session's screen, keyboard and pointer.
        QStringLiteral("Xorg"),
        QStringLiteral("X"),
        QStringLiteral("Xwayland"),
        QStringLiteral("Xvfb"),
        QStringLiteral("xinit"),
        // Compositors and shells: on Wayland the display server itself.
        QStringLiteral("gnome-shell"),
        QStringLiteral("mutter"),
        QStringLiteral("kwin_wayland"),
        QStringLiteral("kwin_x11"),
        QStringLiteral("plasmashell"),
        QStringLiteral("weston"),
        QStringLiteral("sway"),
        QStringLiteral("xfwm4"),
        QStringLiteral("xfdesktop"),
        QStringLiteral("xfce4-panel"),
        QStringLiteral("cinnamon"),
        QStringLiteral("muffin"),
        QStringLiteral("marco"),
        QStringLiteral("openbox"),
        QStringLiteral("budgie-wm"),
        // Session managers and the account's service manager: ending one ends the session.
        QStringLiteral("gnome-session-binary"),
        QStringLiteral("gnome-session"),
        QStringLiteral("ksmserver"),
        QStringLiteral("startplasma-x11"),
        QStringLiteral("startplasma-wayland"),
        QStringLiteral("xfce4-session"),
        QStringLiteral("lxsession"),
        QStringLiteral("mate-session"),
        QStringLiteral("cinnamon-session"),
        QStringLiteral("systemd"),
        // The display managers' helpers that run as the account and hold its session.
        QStringLiteral("gdm-x-session"),
        QStringLiteral("gdm-wayland-session"),
        QStringLiteral("sddm-helper"),
        QStringLiteral("sddm"),
        QStringLiteral("lightdm"),
        QStringLiteral("login"),
        // Message buses, which the session's programs and the lock's events go through.
        QStringLiteral("dbus-daemon"),
        QStringLiteral("dbus-broker"),
        QStringLiteral("dbus-broker-launch"),
        // Audio servers, which the session's sound goes through.
        QStringLiteral("pipewire"),
        QStringLiteral("pipewire-pulse"),
        QStringLiteral("wireplumber"),
        QStringLiteral("pulseaudio"),
    };
    return names;
}

} // namespace zentavo
