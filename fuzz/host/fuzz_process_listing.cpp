// The program's process table reader (ProcessListing) over a /proc of any content: the names
// a process shows come from the program it runs, which a child names as it likes, and its
// status file's fields. The input is a list of processes separated by lines "==": each one's
// first line is the target of its "exe" link (none when empty), the rest its "status" file.
// Each is the folder "<100 + its position>"; one more folder that is no process id is added.
//
// What must hold: only processes with a program, a status naming their user and a live state
// are listed, each named by its program's file name (never empty, never a path), with the
// program's path without " (deleted)"; names are each once, in first-seen order; a process
// looked up by id is the one listed, and its parent is the one listed.

#include "fuzz/fuzz_target.h"

#include "host/process_listing.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

using namespace zentavo;

namespace {

constexpr uint user = 1000;

struct Written {
    qint64 pid = 0;
    QByteArray exe;
    bool linked = false;
    QByteArray status;
};

// Whether the text (as far as the reader reads it: before a NUL, the first 2047 bytes) has a
// line "Uid:".
bool namesAUser(const QByteArray& status)
{
    QByteArray read = status.left(2047);
    if (const qsizetype nul = read.indexOf('\0'); nul >= 0)
        read.truncate(nul);
    return read.startsWith("Uid:") || read.contains("\nUid:");
}

} // namespace

ZENTAVO_FUZZ_TARGET(process_listing)
{
    QTemporaryDir root;
    ZENTAVO_FUZZ_CHECK(root.isValid());
    const QDir proc(root.path());
    QList<Written> written;
    const QByteArray input = fuzz::bytes(data, size);
    qsizetype from = 0;
    while (from <= input.size() && written.size() < 16) {
        qsizetype end = input.indexOf("\n==\n", from);
        if (end < 0)
            end = input.size();
        const QByteArray record = input.mid(from, end - from);
        from = end + 4;
        Written process;
        process.pid = 100 + written.size();
        const qsizetype newline = record.indexOf('\n');
        process.exe = newline < 0 ? record : record.left(newline);
        process.status = newline < 0 ? QByteArray() : record.mid(newline + 1);
        const QByteArray folder = QFile::encodeName(proc.filePath(QString::number(process.pid)));
        ZENTAVO_FUZZ_CHECK(proc.mkdir(QString::number(process.pid)));
        // A link's target holds no NUL and fits a path; the kernel's have no other limit.
        if (!process.exe.isEmpty() && !process.exe.contains('\0') && process.exe.size() < 4000)
            process.linked = ::symlink(process.exe.constData(), (folder + "/exe").constData()) == 0;
        QFile status(QFile::decodeName(folder + "/status"));
        ZENTAVO_FUZZ_CHECK(
            status.open(QIODevice::WriteOnly) && status.write(process.status) == process.status.size());
        written.append(process);
    }
    ZENTAVO_FUZZ_CHECK(proc.mkdir(QStringLiteral("self")));

    const ProcessListing listing(root.path(), user);
    const QList<ProcessListing::Process> processes = listing.processes();
    QStringList expectedNames;
    for (const ProcessListing::Process& process : processes) {
        const qsizetype index = process.pid - 100;
        ZENTAVO_FUZZ_CHECK(index >= 0 && index < written.size());
        const Written& source = written.at(index);
        ZENTAVO_FUZZ_CHECK(source.linked && namesAUser(source.status));
        const QString target = QFile::decodeName(source.exe);
        ZENTAVO_FUZZ_CHECK(process.name == ProcessListing::nameOfExe(target));
        ZENTAVO_FUZZ_CHECK(!process.name.isEmpty() && !process.name.contains(u'/'));
        ZENTAVO_FUZZ_CHECK(!process.path.endsWith(QLatin1String(" (deleted)"))
            || target.endsWith(QLatin1String(" (deleted) (deleted)")));
        ZENTAVO_FUZZ_CHECK(target.startsWith(process.path));
        ZENTAVO_FUZZ_CHECK(process.path.endsWith(process.name));
        ZENTAVO_FUZZ_CHECK(process.parentPid != 2);
        ZENTAVO_FUZZ_CHECK(listing.process(process.pid) == process);
        ZENTAVO_FUZZ_CHECK(listing.parentOf(process.pid) == process.parentPid);
        if (!expectedNames.contains(process.name))
            expectedNames.append(process.name);
    }
    ZENTAVO_FUZZ_CHECK(listing.names() == expectedNames);
    for (const Written& source : written) {
        const bool listed = std::any_of(processes.begin(), processes.end(),
            [&](const ProcessListing::Process& process) { return process.pid == source.pid; });
        if (!listed)
            ZENTAVO_FUZZ_CHECK(!listing.process(source.pid));
        // A status without a user's line gives no parent.
        if (listing.parentOf(source.pid))
            ZENTAVO_FUZZ_CHECK(namesAUser(source.status));
    }
    ZENTAVO_FUZZ_CHECK(!listing.process(99) && !listing.parentOf(99));
    return 0;
}
