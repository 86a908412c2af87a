#pragma once

#include "foundation/document_map.h"

#include <QString>

#include <optional>

namespace zentavo {

// A JSON settings file of an installation whose entries replace the compiled settings of their
// keys: the machine's "settings.json" in the system settings folder (by default /etc/zentavo,
// a configuration file every account reads: addresses and features), and the program's
// settings folder's "build-settings.json" (secrets, readable by root and the program's account
// only). The compiled map comes first, then the machine's file, then the folder's.
class SettingsFile {
public:
    static inline const QString systemFileName = QStringLiteral("settings.json");

    SettingsFile() = delete;

    // The machine's settings folder, /etc/zentavo (the package's and the guard's).
    static QString systemFolder();
    // The file's entries; none when it is absent, or cannot be read (then `problem` says why).
    static std::optional<DocumentMap> read(const QString& path, QString* problem = nullptr);
    // `settings` with each entry of `entries` in place of the one of its key.
    static DocumentMap overlaid(DocumentMap settings, const DocumentMap& entries);
};

} // namespace zentavo
