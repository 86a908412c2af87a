/*
 * Reads a Linux desktop entry into its name, command and flags and finds the program that the
 * command starts. read() fills the fields, and isApplication() and program() judge by them alone.
 * Keys missing from the file leave their fields as constructed.
 */
#include "foundation/desktop_entry.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace zentavo {

namespace {

QString unquoted(QString word)
{
    // The length check keeps a lone quote from counting as both the opening and the closing one.
    if (word.size() >= 2 && word.startsWith(QLatin1Char('"')) && word.endsWith(QLatin1Char('"')))
        word = word.mid(1, word.size() - 2);
    return word;
}

} // namespace

std::optional<DesktopEntry> DesktopEntry::read(const QString& path)
{
    QFile file(path);
    // An entry is a few lines; a huge file is no entry.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text) || file.size() > 1024 * 1024)
        return std::nullopt;
    DesktopEntry entry;
    entry.id = QFileInfo(path).fileName();
    bool inMainGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Groups such as "[Desktop Action new-window]" have a Name and Exec of their own,
            // which would otherwise replace the main ones.
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inMainGroup || equals <= 0)
            continue;
        // A translated key such as "Name[de]" matches nothing below, so the plain name is kept.
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (key == QLatin1String("Name"))
            entry.name = value;
        else if (key == QLatin1String("Exec"))
            entry.exec = value;
        else if (key == QLatin1String("TryExec"))
            entry.tryExec = value;
        else if (key == QLatin1String("Type"))
            entry.type = value;
        else if ((key == QLatin1String("NoDisplay") || key == QLatin1String("Hidden"))
            && value == QLatin1String("true"))
            entry.hidden = true;
    }
    return entry;
}

bool DesktopEntry::isApplication() const
{
    return type == QLatin1String("Application") && !name.isEmpty();
}

QString DesktopEntry::programOfExec(const QString& exec)
{
    QStringList words = exec.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // "env LANG=C /usr/bin/foo %U" loses env and LANG=C and gives /usr/bin/foo.
    if (!words.isEmpty() && QFileInfo(unquoted(words.first())).fileName() == QLatin1String("env")) {
        words.removeFirst();
        while (!words.isEmpty() && words.first().contains(QLatin1Char('=')))
            words.removeFirst();
    }
    return words.isEmpty() ? QString() : unquoted(words.first());
}

QString DesktopEntry::program() const
{
    const QString program = programOfExec(exec);
    // An Exec that is empty or holds nothing beyond env and its assignments falls back to TryExec.
    return program.isEmpty() ? unquoted(tryExec) : program;
}

} // namespace zentavo
