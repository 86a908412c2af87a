#pragma once

#include "foundation/document_map.h"

#include <QString>
#include <optional>

namespace zentavo {

// The macOS facts of a desktop application. Written as "Path" and "DisplayName"; read from
// either letter case of both keys, since macOS entries exist in both forms.
class MacInstalledApp {
public:
    MacInstalledApp(QString path, QString displayName);

    const QString& path() const { return path_; }
    const QString& displayName() const { return displayName_; }

    // Each "" when absent in both forms; TypeError when not text.
    static MacInstalledApp fromJson(const DocumentMap& map);
    DocumentMap toMap() const;
    // The entry under "DisplayName", else "displayName"; nothing when neither is there.
    static std::optional<QString> readDisplayName(const DocumentMap& map);

    bool operator==(const MacInstalledApp&) const = default;

private:
    QString path_;
    QString displayName_;
};

} // namespace zentavo
