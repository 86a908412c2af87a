#pragma once

#include "foundation/document_map.h"

#include <QString>

#include <optional>

namespace zentavo {

// What a family's installation sets for the program in a settings folder of root's (the one
// the web guard starts the program with, /etc/zentavo): "host-settings.json", which the host
// reads, and "build-settings.json", whose entries replace the built-in settings of their keys
// (the quit code's secret and the outside services' keys, which a program file every account
// can read must not carry). The file is readable by root and the program's system account
// only. Before them the machine's "settings.json" of /etc/zentavo (a configuration file every
// account reads: addresses and features, no secrets) replaces the built-in entries of its keys,
// in every program; the folder's build settings come over it.
class InstalledSettings {
public:
    static inline const QString buildSettingsFileName = QStringLiteral("build-settings.json");

    InstalledSettings() = delete;

    // The entries of the folder's build settings; none when the file is absent, or cannot be
    // read (then `problem` says why).
    static std::optional<DocumentMap> readBuildSettings(const QString& folder, QString* problem = nullptr);
    // Puts the folder's build settings in force for the rest of the process (before anything
    // reads the settings); a file that cannot be read is logged and leaves the built-in ones.
    static void apply(const QString& folder);
    // The same for the machine's settings ("settings.json" of the folder, by default
    // SettingsFile::systemFolder()); applied first.
    static std::optional<DocumentMap> readSystemSettings(const QString& folder, QString* problem = nullptr);
    static void applySystem(const QString& folder);
};

} // namespace zentavo
