#pragma once

#include "foundation/document_map.h"
#include "foundation/log_level.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace zentavo {

// Whether the process's standard error is the journal's stream (systemd names that stream in
// JOURNAL_STREAM, "<device>:<inode>", and a child's redirected stderr no longer matches it).
// Lines written there carry their priority as a "<N>" prefix (sd-daemon's form: 2 critical,
// 3 error, 4 warning, 6 info, 7 debug), so `journalctl -p warning` finds the warnings, and no
// time of their own, which the journal records.
class JournalStream {
public:
    JournalStream() = delete;

    // Looked at once per process.
    static bool isStandardError();
    // `journalStream` is JOURNAL_STREAM's value, `device` and `inode` those of standard error.
    static bool matches(const QByteArray& journalStream, quint64 device, quint64 inode);
    // The "<N>" prefix of a level.
    static QString prefix(LogLevel level);
    static QString prefix(QtMsgType type);
    // A log line for the journal: the priority's prefix, the level's sign, the message and the
    // extra information, and no time.
    static QString logLine(
        LogLevel level, const QString& message, const std::optional<DocumentMap>& extraInfo);
    // Qt's messages (qWarning and the like) with their prefix when standard error is the
    // journal; Qt's own handler otherwise.
    static void installMessageHandler();
};

} // namespace zentavo
