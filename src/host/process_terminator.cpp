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

QSet<QString> ProcessTerminator::sessionEssentials()
{
    return {
        // display servers
        QStringLiteral("Xorg"),
        QStringLiteral("X"),
        QStringLiteral("Xwayland"),
        QStringLiteral("Xvfb"),
        // compositors and shells
        QStringLiteral("gnome-shell"),
        QStringLiteral("mutter"),
        QStringLiteral("kwin_wayland"),
        QStringLiteral("kwin_x11"),
        QStringLiteral("plasmashell"),
        QStringLiteral("weston"),
        QStringLiteral("sway"),
        QStringLiteral("xfwm4"),
        QStringLiteral("xfdesktop"),
        QStringLiteral("xfce4-panel"),
        QStringLiteral("cinnamon"),
        QStringLiteral("muffin"),
        QStringLiteral("marco"),
        QStringLiteral("openbox"),
        QStringLiteral("budgie-wm"),
        // session managers
        QStringLiteral("gnome-session-binary"),
        QStringLiteral("gnome-session"),
        QStringLiteral("ksmserver"),
        QStringLiteral("startplasma-x11"),
        QStringLiteral("startplasma-wayland"),
        QStringLiteral("xfce4-session"),
        QStringLiteral("lxsession"),
        QStringLiteral("mate-session"),
        QStringLiteral("cinnamon-session"),
        QStringLiteral("systemd"),
        QStringLiteral("gdm-x-session"),
        QStringLiteral("gdm-wayland-session"),
        QStringLiteral("sddm"),
        QStringLiteral("lightdm"),
        QStringLiteral("login"),
        // message buses
        QStringLiteral("dbus-daemon"),
        QStringLiteral("dbus-broker"),
        QStringLiteral("dbus-broker-launch"),
        // audio servers
        QStringLiteral("pipewire"),
        QStringLiteral("pipewire-pulse"),
        QStringLiteral("wireplumber"),
        QStringLiteral("pulseaudio"),
    };
}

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
