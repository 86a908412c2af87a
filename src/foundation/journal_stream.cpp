/*
 * Gives log lines the priority prefixes the journal reads and sends Qt's messages through the same
 * prefixes. installMessageHandler puts journalMessage in place and keeps the earlier handler,
 * which still gets the messages when standard error is not the journal. isStandardError settles
 * that question by comparing the environment's device and inode with those of descriptor 2. Both
 * prefix overloads end in one table of levels.
 */
#include "foundation/journal_stream.h"

#include "foundation/document_value.h"

#include <QList>

#include <cstdio>

#include <sys/stat.h>

namespace zentavo {

namespace {

QtMessageHandler& qtHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

void journalMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!JournalStream::isStandardError()) {
        if (qtHandler())
            qtHandler()(type, context, message);
        return;
    }
    QString line = JournalStream::prefix(type);
    if (context.category && qstrcmp(context.category, "default") != 0)
        line += QString::fromUtf8(context.category) + QStringLiteral(": ");
    // One journal entry per line: a message of several lines keeps its priority on each.
    line += QString(message).replace(QLatin1Char('\n'), QLatin1Char('\n') + JournalStream::prefix(type));
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fflush(stderr);
    // The line is flushed before this, since abort need not write out buffers.
    if (type == QtFatalMsg)
        std::abort();
}

} // namespace

bool JournalStream::matches(const QByteArray& journalStream, quint64 device, quint64 inode)
{
    const QList<QByteArray> parts = journalStream.split(':');
    if (parts.size() != 2)
        return false;
    // A failed conversion yields 0, so without the two flags a text such as "x:y" would match
    // device 0 and inode 0.
    bool deviceOk = false;
    bool inodeOk = false;
    const quint64 namedDevice = parts[0].toULongLong(&deviceOk);
    const quint64 namedInode = parts[1].toULongLong(&inodeOk);
    return deviceOk && inodeOk && namedDevice == device && namedInode == inode;
}

bool JournalStream::isStandardError()
{
    // The answer is kept for the process, so a later redirect of descriptor 2 goes unnoticed. A
    // missing variable or a failed fstat counts as not the journal.
    static const bool journal = [] {
        const QByteArray named = qgetenv("JOURNAL_STREAM");
        struct stat status { };
        if (named.isEmpty() || fstat(2, &status) != 0)
            return false;
        return matches(named, static_cast<quint64>(status.st_dev), static_cast<quint64>(status.st_ino));
    }();
    return journal;
}

QString JournalStream::prefix(LogLevel level)
{
    switch (level) {
    case LogLevel::fatal:
        return QStringLiteral("<2>");
    case LogLevel::error:
        return QStringLiteral("<3>");
    case LogLevel::warn:
        return QStringLiteral("<4>");
    case LogLevel::debug:
        return QStringLiteral("<7>");
    case LogLevel::all:
    case LogLevel::info:
        break;
    }
    return QStringLiteral("<6>");
}

QString JournalStream::prefix(QtMsgType type)
{
    switch (type) {
    case QtFatalMsg:
        return prefix(LogLevel::fatal);
    case QtCriticalMsg:
        return prefix(LogLevel::error);
    case QtWarningMsg:
        return prefix(LogLevel::warn);
    case QtDebugMsg:
        return prefix(LogLevel::debug);
    case QtInfoMsg:
        break;
    }
    return prefix(LogLevel::info);
}

QString JournalStream::logLine(
    LogLevel level, const QString& message, const std::optional<DocumentMap>& extraInfo)
{
    // The space after the message stays even with no extra information.
    QString line = prefix(level) + LogLevels::sign(level) + message + QLatin1Char(' ');
    if (extraInfo)
        line += DocumentValue(*extraInfo).toString();
    return line;
}

void JournalStream::installMessageHandler()
{
    // Must run once: a second call would store journalMessage as its own fallback, which would
    // then call itself without end outside the journal.
    qtHandler() = qInstallMessageHandler(journalMessage);
}

} // namespace zentavo
