#pragma once

#include "foundation/document_map.h"
#include "model/mac_installed_app.h"
#include "model/windows_installed_app.h"

#include <QString>
#include <optional>

namespace zentavo {

// One application a desktop device has seen, with its Windows or macOS facts
// ("devices"/d/"applications"/id).
class DesktopApplication {
public:
    DesktopApplication(QString id, std::optional<WindowsInstalledApp> windowsInstalled,
        std::optional<MacInstalledApp> macInstalled);

    const QString& id() const { return id_; }
    const std::optional<WindowsInstalledApp>& windowsInstalled() const { return windowsInstalled_; }
    const std::optional<MacInstalledApp>& macInstalled() const { return macInstalled_; }

    // "id" must be text (TypeError for the caller).
    static DesktopApplication fromJson(const DocumentMap& map);
    // {"id", "windowsInstalled", "macInstalled"}, an absent part as null.
    DocumentMap toMapNew() const;
    // The key of a Windows application: the process name with every character outside
    // a-z, A-Z and 0-9 made "_" (chrome.exe gives chrome_exe).
    static QString keyOfProcess(const QString& processName);

    bool operator==(const DesktopApplication&) const = default;

private:
    QString id_;
    std::optional<WindowsInstalledApp> windowsInstalled_;
    std::optional<MacInstalledApp> macInstalled_;
};

} // namespace zentavo
