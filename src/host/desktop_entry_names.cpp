#include "host/desktop_entry_names.h"

#include "foundation/desktop_entry.h"

#include <QDir>
#include <QDirIterator>
#include <QStandardPaths>

namespace zentavo {

namespace {

QString fileNameOf(QString path)
{
    if (path.size() >= 2 && path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"'))) {
        path = path.mid(1, path.size() - 2);
    }
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// Entries that cannot be read count as entries without a name.
DesktopEntry readEntry(const QString& path)
{
    return DesktopEntry::read(path).value_or(DesktopEntry {});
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
    return fileNameOf(DesktopEntry::programOfExec(exec));
}

QStringList DesktopEntryNames::programs() const
{
    QStringList found;
    for (const QString& folder : folders_) {
        QDirIterator it(folder, { QStringLiteral("*.desktop") }, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const DesktopEntry entry = readEntry(it.next());
            if (entry.hidden || !entry.isApplication()) {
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
            const DesktopEntry entry = readEntry(it.next());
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
