#include "host/process_listing.h"

#include <QFile>
#include <QSet>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <memory>

namespace zentavo {

namespace {

// kthreadd: the parent of every kernel thread.
constexpr qint64 kernelThreadParent = 2;

bool isPidName(const char* name)
{
    if (*name == '\0') {
        return false;
    }
    for (const char* c = name; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') {
            return false;
        }
    }
    return true;
}

QByteArray readSmallFile(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return {};
    }
    std::array<char, 4096> buffer {};
    QByteArray text;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        text.append(buffer.data(), n);
    }
    ::close(fd);
    return text;
}

// The text after "Key:" on its line, trimmed.
QByteArray statusField(const QByteArray& status, const QByteArray& key)
{
    qsizetype start = key.size();
    if (!status.startsWith(key)) {
        const qsizetype at = status.indexOf('\n' + key);
        if (at < 0) {
            return {};
        }
        start += at + 1;
    }
    const qsizetype end = status.indexOf('\n', start);
    return status.mid(start, end < 0 ? -1 : end - start).trimmed();
}

} // namespace

ProcessListing::ProcessListing(QString procRoot, std::optional<uint> userId)
    : procRoot_(std::move(procRoot))
    , procRootBytes_(QFile::encodeName(procRoot_))
    , userId_(userId.value_or(::getuid()))
{
}

QString ProcessListing::nameOfExe(const QString& target)
{
    static const QString deleted = QStringLiteral(" (deleted)");
    QString path = target;
    if (path.endsWith(deleted)) {
        path.chop(deleted.size());
    }
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

std::optional<ProcessListing::Status> ProcessListing::readStatus(const QByteArray& pidDir) const
{
    const QByteArray status = readSmallFile(pidDir + "/status");
    if (status.isEmpty()) {
        return std::nullopt;
    }
    Status result;
    bool ok = false;
    // "Uid:" holds the real, effective, saved and file-system ids; the real one counts.
    result.uid = statusField(status, "Uid:").split('\t').value(0).trimmed().toUInt(&ok);
    if (!ok) {
        return std::nullopt;
    }
    result.parentPid = statusField(status, "PPid:").toLongLong();
    const QByteArray state = statusField(status, "State:");
    result.state = state.isEmpty() ? QChar() : QChar::fromLatin1(state.at(0));
    return result;
}

std::optional<ProcessListing::Process> ProcessListing::read(const QByteArray& pidText) const
{
    const QByteArray pidDir = procRootBytes_ + '/' + pidText;
    // Kernel threads and zombies have no program; other users' programs are not readable
    // (unless this runs as root, which the status check below covers).
    std::array<char, 4096> target {};
    const ssize_t length = ::readlink((pidDir + "/exe").constData(), target.data(), target.size() - 1);
    if (length <= 0) {
        return std::nullopt;
    }
    const auto status = readStatus(pidDir);
    if (!status || status->uid != userId_ || status->state == QLatin1Char('Z')
        || status->state == QLatin1Char('X') || status->parentPid == kernelThreadParent) {
        return std::nullopt;
    }
    const QString name = nameOfExe(QFile::decodeName(QByteArray(target.data(), length)));
    if (name.isEmpty()) {
        return std::nullopt;
    }
    return Process { pidText.toLongLong(), status->parentPid, name };
}

QList<ProcessListing::Process> ProcessListing::processes() const
{
    QList<Process> result;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(procRootBytes_.constData()), &::closedir);
    if (!dir) {
        return result;
    }
    while (const dirent* entry = ::readdir(dir.get())) {
        if (!isPidName(entry->d_name)) {
            continue;
        }
        if (auto process = read(QByteArray(entry->d_name))) {
            result.append(std::move(*process));
        }
    }
    return result;
}

QStringList ProcessListing::names() const
{
    QStringList result;
    QSet<QString> seen;
    for (const Process& process : processes()) {
        if (!seen.contains(process.name)) {
            seen.insert(process.name);
            result.append(process.name);
        }
    }
    return result;
}

std::optional<ProcessListing::Process> ProcessListing::process(qint64 pid) const
{
    return read(QByteArray::number(pid));
}

std::optional<qint64> ProcessListing::parentOf(qint64 pid) const
{
    const auto status = readStatus(procRootBytes_ + '/' + QByteArray::number(pid));
    if (!status) {
        return std::nullopt;
    }
    return status->parentPid;
}

} // namespace zentavo
