#include "guard/process_ender.h"

#include "foundation/clock_source.h"

#include <algorithm>
#include <csignal>
#include <optional>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace zentavo {

namespace {

// A process held by its pid file descriptor.
class HeldProcess {
public:
    explicit HeldProcess(qint64 pid)
        : fd_(static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0)))
    {
    }
    ~HeldProcess()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    HeldProcess(const HeldProcess&) = delete;
    HeldProcess& operator=(const HeldProcess&) = delete;

    bool held() const { return fd_ >= 0; }
    void signal(int signal) const { ::syscall(SYS_pidfd_send_signal, fd_, signal, nullptr, 0); }
    // The descriptor becomes readable when the process ends.
    bool ended() const
    {
        pollfd poll { .fd = fd_, .events = POLLIN, .revents = 0 };
        return ::poll(&poll, 1, 0) > 0;
    }

private:
    int fd_;
};

} // namespace

struct ProcessEnder::Run {
    std::list<HeldProcess> processes;
    Done done;
    TimerHandle timer;

    bool allEnded() const
    {
        return std::all_of(
            processes.cbegin(), processes.cend(), [](const HeldProcess& p) { return p.ended(); });
    }
};

ProcessEnder::ProcessEnder(StartTimeOf startTimeOf)
    : startTimeOf_(std::move(startTimeOf))
{
}

ProcessEnder::~ProcessEnder() = default;

void ProcessEnder::end(const QList<Target>& targets, Done done)
{
    auto& run = runs_.emplace_back();
    run.done = std::move(done);
    const auto it = std::prev(runs_.end());
    for (const Target& target : targets) {
        HeldProcess& process = run.processes.emplace_back(target.pid);
        // Held first, then checked: a pid taken over before it was held has another start.
        if (!process.held() || startTimeOf_(target.pid) != target.startTime)
            run.processes.pop_back();
    }
    const auto finish = [this, it](bool allEnded) {
        Done done = std::move(it->done);
        runs_.erase(it);
        done(allEnded);
    };
    if (run.processes.empty()) {
        run.timer = ClockSource::singleShot(0, nullptr, [finish] { finish(false); });
        return;
    }
    for (const HeldProcess& process : run.processes)
        process.signal(SIGTERM);
    run.timer = ClockSource::singleShot(graceMs, nullptr, [it, finish] {
        if (it->allEnded()) {
            finish(true);
            return;
        }
        for (const HeldProcess& process : it->processes) {
            if (!process.ended())
                process.signal(SIGKILL);
        }
        it->timer = ClockSource::singleShot(settleMs, nullptr, [it, finish] { finish(it->allEnded()); });
    });
}

} // namespace zentavo
