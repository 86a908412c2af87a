#include "guard/program_catalogue.h"

#include "foundation/desktop_entry.h"
#include "guard/executable_identity.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <sys/stat.h>

namespace zentavo {

namespace {

// Files of accounts that keep making copies are remembered up to this many.
constexpr qsizetype maxRemembered = 10'000;

qint64 modifiedNsOf(const QString& folder)
{
    struct stat info { };
    if (::stat(QFile::encodeName(folder).constData(), &info) != 0)
        return -1;
    return static_cast<qint64>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
}

bool isExecutable(const ProcessTable::File& file)
{
    return (file.mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
}

} // namespace

ProgramCatalogue::Settings ProgramCatalogue::systemSettings()
{
    return Settings {
        .programFolders
        = { QStringLiteral("/usr/local/sbin"), QStringLiteral("/usr/local/bin"), QStringLiteral("/usr/sbin"),
            QStringLiteral("/usr/bin"), QStringLiteral("/sbin"), QStringLiteral("/bin"),
            QStringLiteral("/usr/games"), QStringLiteral("/usr/local/games"), QStringLiteral("/snap/bin") },
        .applicationFolders
        = { QStringLiteral("/usr/local/share/applications"), QStringLiteral("/usr/share/applications"),
            QStringLiteral("/var/lib/flatpak/exports/share/applications"),
            QStringLiteral("/var/lib/snapd/desktop/applications") },
    };
}

ProgramCatalogue::ProgramCatalogue(Settings settings)
    : settings_(std::move(settings))
{
}

ProgramCatalogue::FileKey ProgramCatalogue::keyOf(const ProcessTable::File& file)
{
    return { file.device, file.inode, file.size, file.modifiedNs };
}

QMap<QString, qint64> ProgramCatalogue::folderTimes() const
{
    // A folder changes when a file is added, removed or replaced in it (packages replace
    // files by renaming new ones into place).
    QMap<QString, qint64> times;
    for (const QString& folder : settings_.programFolders)
        times.insert(folder, modifiedNsOf(folder));
    for (const QString& folder : settings_.applicationFolders) {
        times.insert(folder, modifiedNsOf(folder));
        QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString sub = it.next();
            times.insert(sub, modifiedNsOf(sub));
        }
    }
    return times;
}

void ProgramCatalogue::refresh()
{
    QMap<QString, qint64> times = folderTimes();
    if (read_ && times == seenTimes_)
        return;
    seenTimes_ = std::move(times);
    read_ = true;
    rebuild();
}

void ProgramCatalogue::rebuild()
{
    programs_.clear();
    byFile_.clear();
    identitiesIndexed_ = false;
    QHash<QString, qsizetype> byPath;
    const auto add = [&](const QString& path, const QString& name) -> Program* {
        auto found = byPath.find(path);
        if (found == byPath.end()) {
            const std::optional<ProcessTable::File> file = ProcessTable::fileAt(path);
            if (!file || !isExecutable(*file))
                return nullptr;
            programs_.append(Program { .path = path,
                .file = *file,
                .names = { QFileInfo(path).fileName() },
                .desktopEntry = {},
                .displayName = {} });
            found = byPath.insert(path, programs_.size() - 1);
        }
        Program& program = programs_[*found];
        if (!name.isEmpty() && !program.names.contains(name))
            program.names.append(name);
        return &program;
    };
    QStringList seenFolders;
    for (const QString& folder : settings_.programFolders) {
        // With /bin a link to /usr/bin, the same folder once.
        const QString real = QFileInfo(folder).canonicalFilePath();
        if (real.isEmpty() || seenFolders.contains(real))
            continue;
        seenFolders.append(real);
        const QFileInfoList files = QDir(real).entryInfoList(QDir::Files | QDir::System);
        for (const QFileInfo& file : files) {
            const QString path = file.canonicalFilePath();
            if (!path.isEmpty())
                add(path, file.fileName());
        }
    }
    for (const QString& folder : settings_.applicationFolders) {
        QDirIterator it(folder, { QStringLiteral("*.desktop") }, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const std::optional<DesktopEntry> entry = DesktopEntry::read(it.next());
            if (!entry || !entry->isApplication())
                continue;
            const QString program = entry->program();
            QString path;
            if (program.startsWith(QLatin1Char('/'))) {
                path = QFileInfo(program).canonicalFilePath();
            } else if (!program.isEmpty() && !program.contains(QLatin1Char('/'))) {
                for (const QString& programFolder : seenFolders) {
                    path = QFileInfo(programFolder + QLatin1Char('/') + program).canonicalFilePath();
                    if (!path.isEmpty())
                        break;
                }
            }
            if (path.isEmpty())
                continue;
            Program* found = add(path, QFileInfo(program).fileName());
            // The first entry found wins, as the folders come in the order of their precedence.
            if (found && found->desktopEntry.isEmpty()) {
                found->desktopEntry = entry->id;
                found->displayName = entry->name;
            }
        }
    }
    for (qsizetype i = 0; i < programs_.size(); ++i)
        byFile_.insert({ programs_[i].file.device, programs_[i].file.inode }, i);
}

const ProgramCatalogue::Program* ProgramCatalogue::programOf(const ProcessTable::File& file) const
{
    const auto found = byFile_.constFind({ file.device, file.inode });
    return found == byFile_.cend() ? nullptr : &programs_[*found];
}

QByteArray ProgramCatalogue::buildIdOf(const QString& readPath, const ProcessTable::File& file)
{
    const FileKey key = keyOf(file);
    if (const auto found = buildIds_.constFind(key); found != buildIds_.cend())
        return *found;
    if (buildIds_.size() >= maxRemembered)
        buildIds_.clear();
    const QByteArray id = ExecutableIdentity::buildId(readPath);
    buildIds_.insert(key, id);
    return id;
}

QByteArray ProgramCatalogue::digestOf(const QString& readPath, const ProcessTable::File& file)
{
    const FileKey key = keyOf(file);
    if (const auto found = digests_.constFind(key); found != digests_.cend())
        return *found;
    if (digests_.size() >= maxRemembered)
        digests_.clear();
    const QByteArray digest = ExecutableIdentity::digest(readPath);
    digests_.insert(key, digest);
    return digest;
}

void ProgramCatalogue::indexIdentities()
{
    if (identitiesIndexed_)
        return;
    identitiesIndexed_ = true;
    byBuildId_.clear();
    withoutBuildIdBySize_.clear();
    for (qsizetype i = 0; i < programs_.size(); ++i) {
        const Program& program = programs_[i];
        const QByteArray id = buildIdOf(program.path, program.file);
        if (id.isEmpty()) {
            withoutBuildIdBySize_.insert(program.file.size, i);
            continue;
        }
        // Of two installed files of one build, the application's is the one named.
        const auto found = byBuildId_.constFind(id);
        if (found == byBuildId_.cend()
            || (programs_[*found].desktopEntry.isEmpty() && !program.desktopEntry.isEmpty()))
            byBuildId_.insert(id, i);
    }
}

const ProgramCatalogue::Program* ProgramCatalogue::originalOf(
    const QString& readPath, const ProcessTable::File& file)
{
    indexIdentities();
    const QByteArray id = buildIdOf(readPath, file);
    if (!id.isEmpty()) {
        const auto found = byBuildId_.constFind(id);
        return found == byBuildId_.cend() ? nullptr : &programs_[*found];
    }
    // Only a program of the same size can have the same content: most files are never read.
    const QList<qsizetype> sameSize = withoutBuildIdBySize_.values(file.size);
    if (sameSize.isEmpty())
        return nullptr;
    const QByteArray digest = digestOf(readPath, file);
    if (digest.isEmpty())
        return nullptr;
    for (const qsizetype i : sameSize) {
        if (digestOf(programs_[i].path, programs_[i].file) == digest)
            return &programs_[i];
    }
    return nullptr;
}

} // namespace zentavo
