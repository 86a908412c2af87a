#include "host/process_listing.h"

#include <QFile>
#include <QSet>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// The start of a file into the buffer, NUL-terminated; the length read, or -1. The fields the
// listing needs stand in the first lines of "status", so one read is enough.
ssize_t readStart(const char* path, char* buffer, size_t size)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    ssize_t n = 0;
    do {
        n = ::read(fd, buffer, size - 1);
    } while (n < 0 && errno == EINTR);
    ::close(fd);
    if (n < 0) {
        return -1;
    }
    buffer[n] = '\0';
    return n;
}

// The text after "\nKey" (or "Key" at the start), or nullptr.
const char* fieldAfter(const char* text, const char* key)
{
    const size_t length = std::strlen(key);
    if (std::strncmp(text, key, length) == 0) {
        return text + length;
    }
    for (const char* line = std::strchr(text, '\n'); line != nullptr; line = std::strchr(line + 1, '\n')) {
        if (std::strncmp(line + 1, key, length) == 0) {
            return line + 1 + length;
        }
    }
    return nullptr;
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
    std::array<char, 2048> text {};
    if (readStart((pidDir + "/status").constData(), text.data(), text.size()) <= 0) {
        return std::nullopt;
    }
    return parseStatus(text.data());
}

std::optional<ProcessListing::Status> ProcessListing::parseStatus(const char* text)
{
    // "Uid:" holds the real, effective, saved and file-system ids; the real one counts.
    const char* uid = fieldAfter(text, "Uid:");
    if (uid == nullptr) {
        return std::nullopt;
    }
    char* end = nullptr;
    errno = 0;
    const unsigned long real = std::strtoul(uid, &end, 10);
    if (end == uid || errno != 0) {
        return std::nullopt;
    }
    Status result;
    result.uid = static_cast<uint>(real);
    if (const char* ppid = fieldAfter(text, "PPid:")) {
        result.parentPid = std::strtoll(ppid, nullptr, 10);
    }
    if (const char* state = fieldAfter(text, "State:")) {
        while (*state == ' ' || *state == '\t') {
            ++state;
        }
        result.state = *state != '\0' && *state != '\n' ? QChar::fromLatin1(*state) : QChar();
    }
    return result;
}

std::optional<ProcessListing::Process> ProcessListing::read(const char* pidText) const
{
    // Paths are made in place: the listing runs every few seconds over every process.
    std::array<char, 512> path {};
    const int base = std::snprintf(path.data(), path.size(), "%s/%s/", procRootBytes_.constData(), pidText);
    if (base <= 0 || static_cast<size_t>(base) + 8 >= path.size()) {
        return std::nullopt;
    }
    // Kernel threads and zombies have no program; other users' programs are not readable
    // (unless this runs as root, which the status check below covers).
    std::memcpy(path.data() + base, "exe", 4);
    std::array<char, 4096> target {};
    const ssize_t length = ::readlink(path.data(), target.data(), target.size() - 1);
    if (length <= 0) {
        return std::nullopt;
    }
    std::memcpy(path.data() + base, "status", 7);
    std::array<char, 2048> text {};
    if (readStart(path.data(), text.data(), text.size()) <= 0) {
        return std::nullopt;
    }
    const auto status = parseStatus(text.data());
    if (!status || status->uid != userId_ || status->state == QLatin1Char('Z')
        || status->state == QLatin1Char('X') || status->parentPid == kernelThreadParent) {
        return std::nullopt;
    }
    QString program = QFile::decodeName(QByteArray(target.data(), length));
    const QString name = nameOfExe(program);
    if (name.isEmpty()) {
        return std::nullopt;
    }
    if (program.endsWith(QLatin1String(" (deleted)"))) {
        program.chop(10);
    }
    return Process { std::strtoll(pidText, nullptr, 10), status->parentPid, name, program };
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
        if (auto process = read(entry->d_name)) {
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
    return read(QByteArray::number(pid).constData());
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
