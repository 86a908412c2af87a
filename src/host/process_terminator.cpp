#include "host/process_terminator.h"

#include "foundation/clock_source.h"

#include <csignal>

namespace zentavo {

struct ProcessTerminator::Run {
    QList<ProcessListing::Process> targets;
    Done done;
    TimerHandle timer;
};

ProcessTerminator::ProcessTerminator(
    ProcessListing listing, qint64 selfPid, Signaller signaller, QSet<QString> protectedNames)
    : listing_(std::move(listing))
    , selfPid_(selfPid)
    , signaller_(std::move(signaller))
    , protected_(std::move(protectedNames))
{
}

ProcessTerminator::~ProcessTerminator() = default;

QList<ProcessListing::Process> ProcessTerminator::targets(const QStringList& names) const
{
    const QSet<QString> wanted(names.cbegin(), names.cend());
    QSet<qint64> spared { 1, selfPid_ };
    // The ancestors run this program (a shell, a terminal, the session); ending one would
    // end the session or the program.
    for (qint64 pid = selfPid_, steps = 0; pid > 1 && steps < 4096; ++steps) {
        const auto parent = listing_.parentOf(pid);
        if (!parent || *parent <= 0) {
            break;
        }
        spared.insert(*parent);
        pid = *parent;
    }
    QList<ProcessListing::Process> result;
    for (const auto& process : listing_.processes()) {
        if (wanted.contains(process.name) && !spared.contains(process.pid)
            && !protected_.contains(process.name)) {
            result.append(process);
        }
    }
    return result;
}

QList<ProcessListing::Process> ProcessTerminator::stillRunning(
    const QList<ProcessListing::Process>& processes) const
{
    QList<ProcessListing::Process> result;
    for (const auto& process : processes) {
        // A pid taken over by another program counts as ended.
        const auto now = listing_.process(process.pid);
        if (now && now->name == process.name) {
            result.append(process);
        }
    }
    return result;
}

void ProcessTerminator::signalAll(const QList<ProcessListing::Process>& processes, int signal) const
{
    for (const auto& process : processes) {
        signaller_(process.pid, signal);
    }
}

void ProcessTerminator::terminate(const QStringList& names, Done done)
{
    auto& run = runs_.emplace_back(Run { targets(names), std::move(done), {} });
    auto it = std::prev(runs_.end());
    const auto finish = [this, it](bool allEnded) {
        Done done = std::move(it->done);
        runs_.erase(it);
        done(allEnded);
    };
    if (run.targets.isEmpty()) {
        run.timer = ClockSource::singleShot(0, nullptr, [finish] { finish(false); });
        return;
    }
    signalAll(run.targets, SIGTERM);
    run.timer = ClockSource::singleShot(graceMs, nullptr, [this, it, finish] {
        const auto survivors = stillRunning(it->targets);
        if (survivors.isEmpty()) {
            finish(true);
            return;
        }
        signalAll(survivors, SIGKILL);
        it->targets = survivors;
        it->timer = ClockSource::singleShot(
            settleMs, nullptr, [this, it, finish] { finish(stillRunning(it->targets).isEmpty()); });
    });
}

} // namespace zentavo
