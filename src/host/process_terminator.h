#pragma once

#include "foundation/timer_handle.h"
#include "host/process_listing.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <list>

namespace zentavo {

// Ends the user's processes of given program names: a polite SIGTERM first, SIGKILL to those
// still running after a grace period, then a last look. It never picks process 1, this
// process or any of its ancestors, nor a protected program (the session's essentials and
// this program itself). Signals go through an injected call, so tests never signal a real
// process.
class ProcessTerminator {
public:
    // Sends the signal to the process; false when it could not.
    using Signaller = std::function<bool(qint64 pid, int signal)>;
    // Whether every targeted process ended; false also when none was targeted.
    using Done = std::function<void(bool allEnded)>;

    static constexpr qint64 graceMs = 1500;
    static constexpr qint64 settleMs = 300;

    ProcessTerminator(
        ProcessListing listing, qint64 selfPid, Signaller signaller, QSet<QString> protectedNames);
    ~ProcessTerminator();
    ProcessTerminator(const ProcessTerminator&) = delete;
    ProcessTerminator& operator=(const ProcessTerminator&) = delete;

    // The processes a request for these names would end.
    QList<ProcessListing::Process> targets(const QStringList& names) const;
    // Starts ending them; done is called once, on a later clock-source timer.
    void terminate(const QStringList& names, Done done);

private:
    struct Run;
    QList<ProcessListing::Process> stillRunning(const QList<ProcessListing::Process>& processes) const;
    void signalAll(const QList<ProcessListing::Process>& processes, int signal) const;

    ProcessListing listing_;
    qint64 selfPid_;
    Signaller signaller_;
    QSet<QString> protected_;
    std::list<Run> runs_;
};

} // namespace zentavo
