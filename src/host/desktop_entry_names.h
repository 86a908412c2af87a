#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace zentavo {

// Finds the name a program shows to people from the desktop entries ("*.desktop") of the
// application folders: the Name of the first entry whose Exec (or TryExec) runs a program of
// that file name.
class DesktopEntryNames {
public:
    // The folders default to the "applications" folders of the XDG data folders.
    explicit DesktopEntryNames(std::optional<QStringList> folders = std::nullopt);

    const QStringList& folders() const { return folders_; }

    std::optional<QString> displayName(const QString& processName) const;
    // The programs of the applications a person can start from the desktop (entries of type
    // Application neither hidden nor kept out of the menus), each once, in the folders' order.
    QStringList programs() const;

    // The file name of the program a desktop entry's Exec line runs ("env A=B" skipped).
    static QString programOfExec(const QString& exec);

private:
    QStringList folders_;
};

} // namespace zentavo
