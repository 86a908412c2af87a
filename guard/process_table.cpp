#include "guard/process_table.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>

namespace zentavo {

namespace {

const QString deletedSuffix = QStringLiteral(" (deleted)");

// The start of a small file of the process table; empty when it cannot be read. Plain calls:
// the table is read every few seconds, a file of every process.
QByteArray readSmall(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    std::array<char, 4096> buffer {};
    ssize_t length = 0;
    do {
        length = ::read(fd, buffer.data(), buffer.size());
    } while (length < 0 && errno == EINTR);
    ::close(fd);
    return length > 0 ? QByteArray(buffer.data(), length) : QByteArray();
}

std::optional<ProcessTable::File> fileOf(const struct stat& info)
{
    if (!S_ISREG(info.st_mode))
        return std::nullopt;
    return ProcessTable::File { .device = static_cast<quint64>(info.st_dev),
        .inode = static_cast<quint64>(info.st_ino),
        .owner = info.st_uid,
        .mode = info.st_mode,
        .size = static_cast<qint64>(info.st_size),
        .modifiedNs = static_cast<qint64>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec };
}

} // namespace

bool ProcessTable::File::isRootsAlone() const
{
    return owner == 0 && (mode & (S_IWGRP | S_IWOTH)) == 0;
}

QString ProcessTable::Process::name() const
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

ProcessTable::ProcessTable(QString procRoot)
    : procRoot_(std::move(procRoot))
    , procRootBytes_(QFile::encodeName(procRoot_))
{
}

QString ProcessTable::executableLink(qint64 pid) const
{
    return QStringLiteral("%1/%2/exe").arg(procRoot_).arg(pid);
}

std::optional<ProcessTable::File> ProcessTable::fileAt(const QString& path)
{
    struct stat info { };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return fileOf(info);
}

std::optional<ProcessTable::Process> ProcessTable::process(qint64 pid) const
{
    const std::optional<Status> status = readStatus(pid);
    return status ? read(pid, *status) : std::nullopt;
}

std::optional<ProcessTable::Status> ProcessTable::readStatus(qint64 pid) const
{
    if (pid <= 0)
        return std::nullopt;
    const QByteArray text = readSmall(procRootBytes_ + '/' + QByteArray::number(pid) + "/status");
    // The first word of the line of that key.
    const auto field = [&text](const char* key) -> QByteArray {
        const qsizetype at = text.indexOf(key);
        if (at < 0)
            return {};
        const qsizetype start = at + qsizetype(std::strlen(key));
        const qsizetype end = text.indexOf('\n', start);
        return text.mid(start, end < 0 ? -1 : end - start).simplified().split(' ').first();
    };
    // "Uid:" holds the real, effective, saved and file-system ids; the real one counts.
    bool number = false;
    Status status;
    status.uid = field("\nUid:").toUInt(&number);
    if (!number)
        return std::nullopt;
    status.parentPid = field("\nPPid:").toLongLong();
    const QByteArray state = field("\nState:");
    status.alive = !state.startsWith('Z') && !state.startsWith('X');
    return status;
}

std::optional<ProcessTable::Process> ProcessTable::read(qint64 pid, const Status& status) const
{
    if (!status.alive)
        return std::nullopt;
    // "pid (command) state parent ... start": the command may hold blanks and parentheses.
    const QByteArray stat = readSmall(procRootBytes_ + '/' + QByteArray::number(pid) + "/stat");
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    // The start time is the twenty-second field of the line, the twentieth after the command.
    if (fields.size() < 20)
        return std::nullopt;
    Process process;
    process.pid = pid;
    process.parentPid = status.parentPid;
    process.uid = status.uid;
    process.startTime = fields[19].toULongLong();
    const QByteArray link = QFile::encodeName(executableLink(pid));
    std::array<char, 4096> target {};
    const ssize_t length = ::readlink(link.constData(), target.data(), target.size() - 1);
    if (length <= 0)
        return std::nullopt;
    process.path = QFile::decodeName(QByteArray(target.data(), length));
    if (process.path.endsWith(deletedSuffix)) {
        process.path.chop(deletedSuffix.size());
        process.deleted = true;
    }
    // The file the process runs, whatever its path names now.
    const std::optional<File> file = fileAt(executableLink(pid));
    if (!file)
        return std::nullopt;
    process.file = *file;
    return process;
}

ProcessTable::Listing ProcessTable::list(uint uid) const
{
    Listing listing;
    std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(procRootBytes_.constData()), &::closedir);
    if (!folder)
        return listing;
    while (const dirent* entry = ::readdir(folder.get())) {
        bool number = false;
        const qint64 pid = QByteArray(entry->d_name).toLongLong(&number);
        if (!number)
            continue;
        // Everyone's parent (for whom started what), the rest of the user's processes only.
        const std::optional<Status> status = readStatus(pid);
        if (!status)
            continue;
        listing.parents.insert(pid, status->parentPid);
        if (status->uid != uid)
            continue;
        if (std::optional<Process> found = read(pid, *status))
            listing.processes.append(std::move(*found));
    }
    return listing;
}

} // namespace zentavo
