#pragma once

#include <QString>

#include <optional>

namespace zentavo {

// The keys of a desktop entry ("*.desktop", its [Desktop Entry] group) that say which program
// an application runs and what people call it.
struct DesktopEntry {
    // The file name, e.g. "org.gnome.Calculator.desktop".
    QString id;
    QString name;
    QString exec;
    QString tryExec;

    // An application entry with a name; none for links, folders and unreadable files.
    static std::optional<DesktopEntry> read(const QString& path);
    // The program its Exec line runs ("env A=B" skipped, quotes removed), else its TryExec: a
    // path or a name to look up in the program folders.
    QString program() const;
};

} // namespace zentavo
