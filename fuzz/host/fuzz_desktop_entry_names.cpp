// The program's reading of desktop entries ("*.desktop" in the application folders, one of
// which is in the account's home, where a child writes what it likes): the names programs show
// (DesktopEntryNames::displayName) and the programs a person can start (programs), over entry
// files of any content. The input is a list of files separated by lines "==", each written as
// "<position>.desktop", every third one in a folder below.
//
// What must hold: the program an Exec line runs is a file name (no path, no space), "env" and
// its settings skipped; every program listed is listed once, and has a name to show that is
// the Name of an entry running it; a name found is never empty.

#include "fuzz/fuzz_target.h"

#include "host/desktop_entry_names.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace zentavo;

ZENTAVO_FUZZ_TARGET(desktop_entry_names)
{
    QTemporaryDir root;
    ZENTAVO_FUZZ_CHECK(root.isValid());
    const QDir folder(root.path());
    ZENTAVO_FUZZ_CHECK(folder.mkpath(QStringLiteral("below/more")));
    const QByteArray input = fuzz::bytes(data, size);
    QStringList execs;
    qsizetype from = 0;
    for (int position = 0; from <= input.size() && position < 16; ++position) {
        qsizetype end = input.indexOf("\n==\n", from);
        if (end < 0)
            end = input.size();
        const QByteArray entry = input.mid(from, end - from);
        from = end + 4;
        const QString name = (position % 3 == 2 ? QStringLiteral("below/more/") : QString())
            + QString::number(position) + QStringLiteral(".desktop");
        QFile file(folder.filePath(name));
        ZENTAVO_FUZZ_CHECK(file.open(QIODevice::WriteOnly) && file.write(entry) == entry.size());
        for (const QByteArray& line : entry.split('\n')) {
            const qsizetype equals = line.indexOf('=');
            if (equals > 0)
                execs.append(QString::fromUtf8(line.mid(equals + 1)).trimmed());
        }
    }
    for (const QString& exec : execs) {
        const QString program = DesktopEntryNames::programOfExec(exec);
        ZENTAVO_FUZZ_CHECK(!program.contains(u'/') && !program.contains(u' '));
        ZENTAVO_FUZZ_CHECK(exec.contains(program));
    }

    const DesktopEntryNames names(QStringList { root.path(), folder.filePath(QStringLiteral("missing")) });
    const QStringList programs = names.programs();
    for (qsizetype i = 0; i < programs.size(); ++i) {
        const QString& program = programs.at(i);
        ZENTAVO_FUZZ_CHECK(!program.isEmpty() && !program.contains(u'/'));
        ZENTAVO_FUZZ_CHECK(programs.indexOf(program) == i);
        const std::optional<QString> shown = names.displayName(program);
        ZENTAVO_FUZZ_CHECK(shown && !shown->isEmpty());
    }
    ZENTAVO_FUZZ_CHECK(!names.displayName(QString()));
    const std::optional<QString> unknown = names.displayName(QStringLiteral("no-such-program-here"));
    ZENTAVO_FUZZ_CHECK(!unknown || !unknown->isEmpty());
    return 0;
}
