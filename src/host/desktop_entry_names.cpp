#include "host/desktop_entry_names.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>

namespace zentavo {

namespace {

struct Entry {
    QString name;
    QString exec;
    QString tryExec;
    QString type;
    bool hidden = false;
};

// Reads the keys of the [Desktop Entry] group; other groups (actions) are skipped.
Entry readEntry(const QString& path)
{
    Entry entry;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return entry;
    }
    bool inMainGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inMainGroup) {
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0) {
            continue;
        }
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (key == QLatin1String("Name")) {
            entry.name = value;
        } else if (key == QLatin1String("Exec")) {
            entry.exec = value;
        } else if (key == QLatin1String("TryExec")) {
            entry.tryExec = value;
        } else if (key == QLatin1String("Type")) {
            entry.type = value;
        } else if ((key == QLatin1String("NoDisplay") || key == QLatin1String("Hidden"))
            && value == QLatin1String("true")) {
            entry.hidden = true;
        }
    }
    return entry;
}

QString fileNameOf(QString path)
{
    if (path.size() >= 2 && path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"'))) {
        path = path.mid(1, path.size() - 2);
    }
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

DesktopEntryNames::DesktopEntryNames(std::optional<QStringList> folders)
{
    if (folders) {
        folders_ = *folders;
        return;
    }
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        folders_.append(QDir(data).filePath(QStringLiteral("applications")));
    }
}

QString DesktopEntryNames::programOfExec(const QString& exec)
{
    QStringList words = exec.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (!words.isEmpty() && fileNameOf(words.first()) == QLatin1String("env")) {
        words.removeFirst();
        while (!words.isEmpty() && words.first().contains(QLatin1Char('='))) {
            words.removeFirst();
        }
    }
    return words.isEmpty() ? QString() : fileNameOf(words.first());
}

QStringList DesktopEntryNames::programs() const
{
    QStringList found;
    for (const QString& folder : folders_) {
        QDirIterator it(folder, { QStringLiteral("*.desktop") }, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const Entry entry = readEntry(it.next());
            if (entry.name.isEmpty() || entry.hidden || entry.type != QLatin1String("Application")) {
                continue;
            }
            const QString program
                = entry.exec.isEmpty() ? fileNameOf(entry.tryExec) : programOfExec(entry.exec);
            if (!program.isEmpty() && !found.contains(program)) {
                found.append(program);
            }
        }
    }
    return found;
}

std::optional<QString> DesktopEntryNames::displayName(const QString& processName) const
{
    if (processName.isEmpty()) {
        return std::nullopt;
    }
    for (const QString& folder : folders_) {
        QDirIterator it(folder, { QStringLiteral("*.desktop") }, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const Entry entry = readEntry(it.next());
            if (entry.name.isEmpty()) {
                continue;
            }
            if (programOfExec(entry.exec) == processName || fileNameOf(entry.tryExec) == processName) {
                return entry.name;
            }
        }
    }
    return std::nullopt;
}

} // namespace zentavo
