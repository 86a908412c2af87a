#pragma once

#include "foundation/document_map.h"

#include <QString>

namespace zentavo {

// The Windows facts of a desktop application: its shown name and its process name.
class WindowsInstalledApp {
public:
    WindowsInstalledApp(QString displayName, QString processName);

    const QString& displayName() const { return displayName_; }
    const QString& processName() const { return processName_; }

    // "DisplayName" and "ProcessName", each "" when absent; TypeError when not text.
    static WindowsInstalledApp fromJson(const DocumentMap& map);
    DocumentMap toMap() const;

    bool operator==(const WindowsInstalledApp&) const = default;

private:
    QString displayName_;
    QString processName_;
};

} // namespace zentavo
