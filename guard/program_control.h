#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace zentavo {

// The programs running in an enrolled account, as the guard lists them for the account's
// desktop program and ends those the program asks it to: the system's own, or a fake in tests.
class ProgramControl {
public:
    struct Process {
        qint64 pid = 0;
        // The file name of its executable, its real path.
        QString name;
        QString path;
        // The desktop entry of the application it is (or is a copy of), and that one's name.
        QString desktopEntry {};
        QString displayName {};
        // The installed program whose copy it runs, when it runs a copy.
        QString copyOf {};
        // Every name a list of programs may name it by: its own, the installed program's names
        // it is or copies; a name only a protected process may bear is replaced by its path.
        QStringList knownAs;
        // Why it is never ended; empty when it may be.
        QString protection;
    };
    using Done = std::function<void(bool allEnded)>;

    virtual ~ProgramControl() = default;
    // The account's live processes; the caller is the program asking.
    virtual QList<Process> running(uint uid, qint64 callerPid) = 0;
    // Ends those of the pids that are the account's and not protected; done once, later.
    virtual void end(uint uid, qint64 callerPid, const QList<qint64>& pids, Done done) = 0;
};

} // namespace zentavo
