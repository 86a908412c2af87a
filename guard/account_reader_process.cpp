#include "guard/account_reader_process.h"

#include "guard/account_identity.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

namespace zentavo {

namespace {

constexpr int readerTimeoutMs = 10'000;

} // namespace

AccountReaderProcess::AccountReaderProcess(QString program, QObject* parent)
    : QObject(parent)
    , program_(program.isEmpty() ? QCoreApplication::applicationFilePath() : std::move(program))
{
}

AccountReaderProcess::~AccountReaderProcess()
{
    for (QProcess* process : running_.values()) {
        process->kill();
        process->waitForFinished(readerTimeoutMs);
    }
}

void AccountReaderProcess::read(uint uid, const QString& path, Done done)
{
    const std::optional<AccountIdentity> identity = AccountIdentity::ofUid(uid);
    if (!identity) {
        done({}, QStringLiteral("account %1 has no user entry").arg(uid));
        return;
    }
    const bool root = ::geteuid() == 0;
    if (!root && identity->uid != ::geteuid()) {
        done({}, QStringLiteral("only root reads for another account"));
        return;
    }
    auto* process = new QProcess(this);
    running_.insert(process);
    if (root)
        process->setChildProcessModifier([id = *identity] { id.dropInChild(); });
    auto answer = std::make_shared<Done>(std::move(done));
    const auto conclude = [this, process, answer](const QByteArray& bytes, const QString& failure) {
        if (!running_.remove(process))
            return;
        process->deleteLater();
        (*answer)(bytes, failure);
    };
    connect(
        process, &QProcess::finished, this, [process, path, conclude](int code, QProcess::ExitStatus status) {
            const QByteArray bytes = process->readAllStandardOutput();
            if (status == QProcess::NormalExit && code == 0 && bytes.size() <= maxBytes)
                conclude(bytes, {});
            else if (status == QProcess::NormalExit && code == AccountIdentity::exitCannotDrop)
                conclude({}, QStringLiteral("the reader could not take the account's rights"));
            else
                conclude({},
                    QStringLiteral("%1 not read: %2")
                        .arg(path, QString::fromUtf8(process->readAllStandardError()).trimmed()));
        });
    connect(process, &QProcess::errorOccurred, this, [process, conclude](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            conclude({}, QStringLiteral("the reader did not start: ") + process->errorString());
    });
    process->start(program_, { readFileOption, path });
    process->closeWriteChannel();
}

int AccountReaderProcess::readFileMain(const QString& path)
{
    // A fifo or a device the account named would hold the reader, or give endless bytes: only
    // a regular file is read, and no more of it than the guard takes.
    const QByteArray local = QFile::encodeName(path);
    const int fd = ::open(local.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat status { };
    if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        fprintf(stderr, "%s is not a regular file this account can read\n", local.constData());
        return 1;
    }
    QFile input;
    if (!input.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        fprintf(stderr, "%s cannot be read\n", local.constData());
        return 1;
    }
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
