/*
 * Holds both ends of writing a file with an account's rights. In the guard, write sends the bytes
 * to a child's standard input; in the child, writeFileMain collects them all, makes the folder and
 * replaces the target. Destruction waits for writes under way, up to the timeout for each, rather
 * than killing them at once.
 */
#include "guard/account_writer_process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace zentavo {

AccountWriterProcess::AccountWriterProcess(QString program, QObject* parent)
    : AccountProcess(std::move(program),
        { .role = QStringLiteral("writer"),
            .verb = QStringLiteral("writes"),
            .past = QStringLiteral("written") },
        parent)
{
}

AccountWriterProcess::~AccountWriterProcess()
{
    finish();
}

void AccountWriterProcess::write(uint uid, const QString& path, const QByteArray& bytes, Done done)
{
    run(uid, writeFileOption, path, bytes,
        [done = std::move(done)](const QByteArray&, const QString& failure) { done(failure); });
}

void AccountWriterProcess::finish()
{
    awaitRunning();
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
    // Returns only when the guard has closed its end of the pipe.
    const QByteArray bytes = input.readAll();
    const QFileInfo target(path);
    if (!target.isAbsolute() || !QDir().mkpath(target.absolutePath())) {
        fprintf(stderr, "the folder of %s cannot be made\n", qPrintable(path));
        return 1;
    }
    QSaveFile out(path);
    // The bytes go to a temporary file that commit renames over the target, so a failure before
    // that leaves the old file as it was.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        fprintf(stderr, "%s\n", qPrintable(out.errorString()));
        return 1;
    }
    return 0;
}

} // namespace zentavo
