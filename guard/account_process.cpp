/*
 * Starts a child process under an account's rights, feeds it the input and turns its end into one
 * answer. Early refusals are answered inside run itself; otherwise the answer comes later from the
 * process's signals. The set of running processes links both halves: a process stays in it until
 * it is answered, and the two shutdown methods work through what is left.
 */
#include "guard/account_process.h"

#include "guard/account_identity.h"

#include <QCoreApplication>
#include <QProcess>

#include <unistd.h>

#include <memory>

namespace zentavo {

AccountProcess::AccountProcess(QString program, Words words, QObject* parent)
    : QObject(parent)
    , program_(program.isEmpty() ? QCoreApplication::applicationFilePath() : std::move(program))
    , words_(std::move(words))
{
}

void AccountProcess::run(
    uint uid, const QString& option, const QString& path, const QByteArray& input, Answer answer)
{
    const std::optional<AccountIdentity> identity = AccountIdentity::ofUid(uid);
    if (!identity) {
        answer({}, QStringLiteral("account %1 has no user entry").arg(uid));
        return;
    }
    const bool root = ::geteuid() == 0;
    // Changing user needs root, so without it the child simply keeps the guard's own account and
    // no modifier is set.
    if (!root && identity->uid != ::geteuid()) {
        answer({}, QStringLiteral("only root %1 for another account").arg(words_.verb));
        return;
    }
    auto* process = new QProcess(this);
    running_.insert(process);
    if (root)
        process->setChildProcessModifier([id = *identity] { id.dropInChild(); });
    // Whichever comes first, the end or a failure to start, answers once.
    auto once = std::make_shared<Answer>(std::move(answer));
    const auto conclude = [this, process, once](const QByteArray& output, const QString& failure) {
        // Removal from the set succeeds only once per process, which makes a second signal for the
        // same process do nothing.
        if (!running_.remove(process))
            return;
        process->deleteLater();
        (*once)(output, failure);
    };
    connect(process, &QProcess::finished, this,
        [this, process, path, conclude](int code, QProcess::ExitStatus status) {
            if (status == QProcess::NormalExit && code == 0)
                conclude(process->readAllStandardOutput(), {});
            else if (status == QProcess::NormalExit && code == AccountIdentity::exitCannotDrop)
                conclude({}, QStringLiteral("the %1 could not take the account's rights").arg(words_.role));
            else
                conclude({},
                    QStringLiteral("%1 not %2: %3")
                        .arg(
                            path, words_.past, QString::fromUtf8(process->readAllStandardError()).trimmed()));
        });
    connect(process, &QProcess::errorOccurred, this, [this, process, conclude](QProcess::ProcessError error) {
        // Other errors are left to the finished handler: a crash, for example, raises both
        // signals.
        if (error == QProcess::FailedToStart)
            conclude({}, QStringLiteral("the %1 did not start: %2").arg(words_.role, process->errorString()));
    });
    process->start(program_, { option, path });
    if (!input.isEmpty())
        process->write(input);
    // The child sees the end of its input only once this channel closes; bytes still queued are
    // written first.
    process->closeWriteChannel();
}

void AccountProcess::killRunning()
{
    // values() gives a copy, needed because waitForFinished can emit finished, whose handler
    // removes the process from running_ during the loop.
    for (QProcess* process : running_.values()) {
        process->kill();
        process->waitForFinished(timeoutMs);
    }
}

void AccountProcess::awaitRunning()
{
    for (QProcess* process : running_.values()) {
        if (!process->waitForFinished(timeoutMs))
            process->kill();
    }
}

} // namespace zentavo
