// The reading of a desktop entry (DesktopEntry::read, isApplication(), then program()), which
// the web guard uses to know the programs an account can start and what to call them; the
// entries come from folders the account writes. The input is the entry file's bytes.
//
// What must hold: an entry is read from any file of at most a megabyte and carries its file's
// name; it counts as an application only with a name and the type Application; the program it runs is one
// word of its Exec line ("env" and its settings skipped, quotes removed), else its TryExec; a file that is no
// entry gives none; reading the same file twice gives the same entry.

#include "fuzz/fuzz_target.h"

#include "foundation/desktop_entry.h"

#include <QFile>
#include <QTemporaryDir>

using namespace zentavo;

ZENTAVO_FUZZ_TARGET(desktop_entry)
{
    static QTemporaryDir* folder = [] {
        auto* made = new QTemporaryDir;
        ZENTAVO_FUZZ_CHECK(made->isValid());
        return made;
    }();
    const QString path = folder->filePath(QStringLiteral("org.example.App.desktop"));
    const QByteArray input = fuzz::bytes(data, size);
    {
        QFile file(path);
        ZENTAVO_FUZZ_CHECK(
            file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(input) == input.size());
    }
    const std::optional<DesktopEntry> entry = DesktopEntry::read(path);
    ZENTAVO_FUZZ_CHECK(!DesktopEntry::read(folder->filePath(QStringLiteral("missing.desktop"))));
    if (!entry)
        return 0;
    ZENTAVO_FUZZ_CHECK(input.size() <= 1024 * 1024);
    ZENTAVO_FUZZ_CHECK(entry->id == QLatin1String("org.example.App.desktop"));
    ZENTAVO_FUZZ_CHECK(entry->name == entry->name.trimmed());
    if (entry->isApplication()) {
        // Read as text, a file's carriage returns are dropped.
        const QByteArray lines = QByteArray(input).replace('\r', QByteArray());
        ZENTAVO_FUZZ_CHECK(
            !entry->name.isEmpty() && lines.contains("[Desktop Entry]") && lines.contains("Application"));
    }
    const QString program = entry->program();
    if (!entry->exec.trimmed().isEmpty() && entry->exec.split(u' ', Qt::SkipEmptyParts).size() > 0
        && !program.isEmpty() && !entry->tryExec.contains(program))
        ZENTAVO_FUZZ_CHECK(!program.contains(u' ') && entry->exec.contains(program));
    ZENTAVO_FUZZ_CHECK(entry->exec.contains(program) || entry->tryExec.contains(program));
    const std::optional<DesktopEntry> again = DesktopEntry::read(path);
    ZENTAVO_FUZZ_CHECK(again && again->name == entry->name && again->exec == entry->exec
        && again->tryExec == entry->tryExec && again->type == entry->type && again->hidden == entry->hidden
        && again->isApplication() == entry->isApplication() && again->program() == program);
    return 0;
}
