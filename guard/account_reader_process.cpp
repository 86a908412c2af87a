/*
 * Holds both ends of reading a file with an account's rights. In the guard, read starts the child
 * and passes its output on; in the child, readFileMain checks the file, copies it to standard
 * output and reports trouble through standard error and a non-zero exit code. The size limit is
 * applied at both ends.
 */
#include "guard/account_reader_process.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace zentavo {

AccountReaderProcess::AccountReaderProcess(QString program, QObject* parent)
    : AccountProcess(std::move(program),
        { .role = QStringLiteral("reader"), .verb = QStringLiteral("reads"), .past = QStringLiteral("read") },
        parent)
{
}

AccountReaderProcess::~AccountReaderProcess()
{
    // A reader killed here ends as a crash, so its caller is told of a failure while this object
    // is being destroyed.
    killRunning();
}

void AccountReaderProcess::read(uint uid, const QString& path, Done done)
{
    run(uid, readFileOption, path, {},
        [path, done = std::move(done)](const QByteArray& bytes, const QString& failure) {
            // The failure is tested first because an empty file is a valid result: empty bytes
            // with an empty failure.
            if (!failure.isEmpty())
                done({}, failure);
            else if (bytes.size() > maxBytes)
                done({}, QStringLiteral("%1 not read: longer than %2 bytes").arg(path).arg(maxBytes));
            else
                done(bytes, {});
        });
}

int AccountReaderProcess::readFileMain(const QString& path)
{
    // A fifo or a device the account named would hold the reader, or give endless bytes: only
    // a regular file is read, and no more of it than the guard takes.
    const QByteArray local = QFile::encodeName(path);
    const int fd = ::open(local.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat status { };
    // The check is made on the opened descriptor, so the file examined is the very one read, even
    // if the path is changed meanwhile.
    if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        fprintf(stderr, "%s is not a regular file this account can read\n", local.constData());
        return 1;
    }
    QFile input;
    if (!input.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        fprintf(stderr, "%s cannot be read\n", local.constData());
        return 1;
    }
    // One byte beyond the limit tells a file of exactly 65,536 bytes, which is accepted, from a
    // longer one.
    const QByteArray bytes = input.read(maxBytes + 1);
    if (bytes.size() > maxBytes) {
        fprintf(
            stderr, "%s is longer than %lld bytes\n", local.constData(), static_cast<long long>(maxBytes));
        return 1;
    }
    QFile output;
    if (!output.open(stdout, QIODevice::WriteOnly) || output.write(bytes) != bytes.size()) {
        fputs("the output cannot be written\n", stderr);
        return 1;
    }
    return 0;
}

} // namespace zentavo
