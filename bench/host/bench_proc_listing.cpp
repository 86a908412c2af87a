#include "host/process_listing.h"

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

using namespace zentavo;

// The host's listing of this machine's processes beside the least any listing of the same
// fields must do: walk /proc and, for every process, read its "exe" link and the real user,
// parent and state from its "status" file, with no allocation. The target: at most twice the
// bare walk. The machine is shared, so both run in one process, side by side.
namespace {

const char* afterKey(const char* text, const char* key)
{
    const char* at = std::strstr(text, key);
    return at != nullptr ? at + std::strlen(key) : nullptr;
}

int bareWalk()
{
    int found = 0;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir("/proc"), &::closedir);
    std::array<char, 4096> target {};
    std::array<char, 2048> status {};
    std::array<char, 320> path {};
    const uid_t me = ::getuid();
    while (const dirent* entry = ::readdir(dir.get())) {
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9') {
            continue;
        }
        std::snprintf(path.data(), path.size(), "/proc/%s/exe", entry->d_name);
        if (::readlink(path.data(), target.data(), target.size() - 1) <= 0) {
            continue;
        }
        std::snprintf(path.data(), path.size(), "/proc/%s/status", entry->d_name);
        const int fd = ::open(path.data(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        const ssize_t n = ::read(fd, status.data(), status.size() - 1);
        ::close(fd);
        if (n <= 0) {
            continue;
        }
        status[static_cast<size_t>(n)] = '\0';
        const char* uid = afterKey(status.data(), "\nUid:");
        const char* ppid = afterKey(status.data(), "\nPPid:");
        const char* state = afterKey(status.data(), "\nState:");
        if (uid != nullptr && ppid != nullptr && state != nullptr && std::strtoul(uid, nullptr, 10) == me
            && std::strtol(ppid, nullptr, 10) != 2) {
            ++found;
        }
    }
    return found;
}

void BM_BareProcWalk(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(bareWalk());
    }
    state.counters["processes"] = bareWalk();
}
BENCHMARK(BM_BareProcWalk);

void BM_HostProcessListing(benchmark::State& state)
{
    const ProcessListing listing;
    for (auto _ : state) {
        benchmark::DoNotOptimize(listing.names());
    }
    state.counters["processes"] = static_cast<double>(listing.processes().size());
}
BENCHMARK(BM_HostProcessListing);

} // namespace

BENCHMARK_MAIN();
