#include "backend/shared_private_file.h"

#include "backend/private_file.h"

#include <QFile>
#include <QLockFile>

#include <sys/stat.h>

namespace zentavo {

namespace {

// A change holds the lock for one read and one write of a small file; a program that waits
// longer than this for it reports the change as failed rather than hang.
constexpr int lockWaitMs = 10'000;
// A lock older than this whose holder cannot be checked (another machine) counts as left over.
constexpr int staleLockMs = 30'000;

} // namespace

SharedPrivateFile::SharedPrivateFile(QString path)
    : path_(std::move(path))
{
}

SharedPrivateFile::~SharedPrivateFile() = default;

SharedPrivateFile::Stamp SharedPrivateFile::stamp() const
{
    struct stat info { };
    const QByteArray name = QFile::encodeName(path_);
    if (::stat(name.constData(), &info) != 0) {
        return {};
    }
    // A write replaces the file (a new inode), so even a clock too coarse to tell two writes
    // apart shows the change.
    return { true, static_cast<quint64>(info.st_dev), static_cast<quint64>(info.st_ino),
        static_cast<qint64>(info.st_size),
        static_cast<qint64>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec };
}

bool SharedPrivateFile::changed() const
{
    return !seen_ || *seen_ != stamp();
}

Outcome<std::optional<QByteArray>> SharedPrivateFile::read()
{
    // The stamp is taken first: a write landing between the two shows as a change next time.
    const Stamp before = stamp();
    Outcome<std::optional<QByteArray>> bytes = PrivateFile::read(path_);
    if (bytes.ok()) {
        seen_ = before;
    }
    return bytes;
}

Outcome<void> SharedPrivateFile::write(const QByteArray& bytes)
{
    Outcome<void> written = PrivateFile::write(path_, bytes);
    if (written.ok()) {
        seen_ = stamp();
    } else {
        seen_.reset();
    }
    return written;
}

void SharedPrivateFile::forget()
{
    seen_.reset();
}

Outcome<std::unique_ptr<QLockFile>> SharedPrivateFile::lock() const
{
    auto lock = std::make_unique<QLockFile>(path_ + QStringLiteral(".lock"));
    lock->setStaleLockTime(staleLockMs);
    if (!lock->tryLock(lockWaitMs)) {
        return Error(
            QStringLiteral("io"), QStringLiteral("The file is kept locked by another program"), path_);
    }
    return lock;
}

} // namespace zentavo
