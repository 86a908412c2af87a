#pragma once

#include <QString>

#include <optional>

namespace zentavo {

// The keys of a desktop entry ("*.desktop", its [Desktop Entry] group; the actions' groups are
// skipped) that say which program an application runs and what people call it.
struct DesktopEntry {
    // The file name, e.g. "org.gnome.Calculator.desktop".
    QString id;
    QString name;
    QString exec;
    QString tryExec;
    QString type;
    // NoDisplay or Hidden: kept out of the menus.
    bool hidden = false;

    // The entry's keys; none for an unreadable file or one far larger than any entry.
    static std::optional<DesktopEntry> read(const QString& path);
    // An application entry with a name (not a link or a folder).
    bool isApplication() const;
    // The program its Exec line runs ("env A=B" skipped, quotes removed), else its TryExec: a
    // path or a name to look up in the program folders.
    QString program() const;
    // The first word of an Exec line after "env" and its assignments, unquoted; empty for none.
    static QString programOfExec(const QString& exec);
};

} // namespace zentavo
