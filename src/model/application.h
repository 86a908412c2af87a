#pragma once

#include "foundation/document_map.h"

#include <QString>
#include <optional>

namespace zentavo {

// A device's desktop application read as a flat record for pickers.
class Application {
public:
    Application(QString id, QString deviceId, QString displayName, std::optional<QString> processName);

    const QString& id() const { return id_; }
    const QString& deviceId() const { return deviceId_; }
    const QString& displayName() const { return displayName_; }
    const std::optional<QString>& processName() const { return processName_; }

    // From the Windows part ("DisplayName" required, "ProcessName" optional), else from the
    // macOS part's display name (either letter case); TypeError for the caller otherwise.
    static Application fromDocumentSnapshot(
        const QString& documentId, const DocumentMap& data, const QString& deviceId);

    bool operator==(const Application&) const = default;

private:
    QString id_;
    QString deviceId_;
    QString displayName_;
    std::optional<QString> processName_;
};

} // namespace zentavo
