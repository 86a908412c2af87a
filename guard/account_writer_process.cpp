#include "guard/account_writer_process.h"

#include "guard/account_identity.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

namespace zentavo {

namespace {

constexpr int writeTimeoutMs = 10'000;

} // namespace

AccountWriterProcess::AccountWriterProcess(QString program, QObject* parent)
    : QObject(parent)
    , program_(program.isEmpty() ? QCoreApplication::applicationFilePath() : std::move(program))
{
}

AccountWriterProcess::~AccountWriterProcess()
{
    finish();
}

void AccountWriterProcess::write(uint uid, const QString& path, const QByteArray& bytes, Done done)
{
    const std::optional<AccountIdentity> identity = AccountIdentity::ofUid(uid);
    if (!identity) {
        done(QStringLiteral("account %1 has no user entry").arg(uid));
        return;
    }
    const bool root = ::geteuid() == 0;
    if (!root && identity->uid != ::geteuid()) {
        done(QStringLiteral("only root writes for another account"));
        return;
    }
    auto* process = new QProcess(this);
    running_.insert(process);
    process->setProcessChannelMode(QProcess::MergedChannels);
    if (root) {
        process->setChildProcessModifier([id = *identity] { id.dropInChild(); });
    }
    // Whichever comes first, the end or a failure to start, answers once.
    auto answer = std::make_shared<Done>(std::move(done));
    const auto conclude = [this, process, answer](const QString& failure) {
        if (!running_.remove(process))
            return;
        process->deleteLater();
        (*answer)(failure);
    };
    connect(
        process, &QProcess::finished, this, [process, path, conclude](int code, QProcess::ExitStatus status) {
            if (status == QProcess::NormalExit && code == 0)
                conclude({});
            else if (status == QProcess::NormalExit && code == AccountIdentity::exitCannotDrop)
                conclude(QStringLiteral("the writer could not take the account's rights"));
            else
                conclude(QStringLiteral("%1 not written: %2")
                             .arg(path, QString::fromUtf8(process->readAll()).trimmed()));
        });
    connect(process, &QProcess::errorOccurred, this, [process, conclude](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            conclude(QStringLiteral("the writer did not start: ") + process->errorString());
    });
    process->start(program_, { writeFileOption, path });
    process->write(bytes);
    process->closeWriteChannel();
}

void AccountWriterProcess::finish()
{
    for (QProcess* process : running_.values()) {
        if (!process->waitForFinished(writeTimeoutMs))
            process->kill();
    }
}

int AccountWriterProcess::writeFileMain(const QString& path)
{
    // What the writer makes is the account's alone, like the program's own data.
    ::umask(077);
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly)) {
        fputs("no input\n", stderr);
        return 1;
    }
    const QByteArray bytes = input.readAll();
    const QFileInfo target(path);
    if (!target.isAbsolute() || !QDir().mkpath(target.absolutePath())) {
        fprintf(stderr, "the folder of %s cannot be made\n", qPrintable(path));
        return 1;
    }
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        fprintf(stderr, "%s\n", qPrintable(out.errorString()));
        return 1;
    }
    return 0;
}

} // namespace zentavo
