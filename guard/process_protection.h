#pragma once

#include "guard/process_table.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace zentavo {

// Which processes of an enrolled account the guard never ends, and why. It decides by what an
// account cannot make up: the file a process runs (the installed one at its real path, owned
// by root) and who started it, never by a name, since any file can be copied under any name.
// Never ended: process 1 and the guard; any process of another account; the installed
// program (its files named in the guard's settings) and whatever the guard started; the
// processes the calling program was started from; and the session's essentials, the display
// servers, session managers, display managers' session helpers, message buses and audio
// servers installed by root in the system's folders (and any more real paths the settings
// name).
class ProcessProtection {
public:
    enum class Reason {
        none,
        init,
        guard,
        otherAccount,
        program,
        startedByTheGuard,
        callerAncestor,
        essential
    };

    struct Settings {
        // The installed program's executables.
        QStringList programs;
        // More real paths of essentials.
        QStringList essentials;
        qint64 guardPid = 0;
        // The program runs as its own system account, started by the guard: a process of the
        // enrolled account that runs the program's file is a copy the child started, protected
        // by nothing (its name is still reserved).
        bool programHasItsOwnAccount = false;
    };

    // What one decision needs, worked out once for a whole table.
    struct Context {
        uint uid = 0;
        QSet<qint64> callerAncestry {};
        QList<ProcessTable::File> programFiles;
        QList<ProcessTable::File> essentialFiles;
        // Every process's parent.
        const QHash<qint64, qint64>* parents = nullptr;
    };

    explicit ProcessProtection(Settings settings);

    Context contextFor(uint uid, qint64 callerPid, const QHash<qint64, qint64>& parents) const;
    Reason of(const ProcessTable::Process& process, const Context& context) const;
    // The names only protected processes may go by: the program's and the essentials'.
    const QSet<QString>& reservedNames() const { return reserved_; }

    static QString nameOf(Reason reason);
    // Whether the path lies in a folder of the system's own (where only root installs).
    static bool inSystemFolder(const QString& path);

private:
    static QList<ProcessTable::File> filesOf(const QStringList& paths);
    bool isInstalledAt(const ProcessTable::Process& process) const;

    Settings settings_;
    QSet<QString> reserved_;
};

} // namespace zentavo
