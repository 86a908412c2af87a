#pragma once

#include <QString>

namespace zentavo {

// What the person who installed the program allows the host to do on this machine, read from
// "host-settings.json" in the user's configuration folder. Ending programs and power actions
// stay off unless the file turns them on, so a developer's machine is safe by default.
//
//   { "enableTermination": true, "enablePowerActions": false, "quitShortcut": "Ctrl+Alt+Shift+Q" }
struct HostSettings {
    bool enableTermination = false;
    bool enablePowerActions = false;
    // The key sequence that sends "quitShortcut"; empty turns it off.
    QString quitShortcut = QStringLiteral("Ctrl+Alt+Shift+Q");

    static inline const QString fileName = QStringLiteral("host-settings.json");

    // The settings of the file in the folder; the defaults when it is missing. A file that
    // cannot be read gives the defaults too, and says why in `problem`.
    static HostSettings load(const QString& configFolder, QString* problem = nullptr);
};

} // namespace zentavo
