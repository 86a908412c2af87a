#include "host/process_listing.h"

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>

using namespace zentavo;

// The host's listing of this machine's processes beside the least any listing must do: walk
// /proc and read every process's exe link.
namespace {

int bareWalk()
{
    int found = 0;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir("/proc"), &::closedir);
    std::array<char, 4096> target {};
    while (const dirent* entry = ::readdir(dir.get())) {
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9') {
            continue;
        }
        const std::string link = std::string("/proc/") + entry->d_name + "/exe";
        if (::readlink(link.c_str(), target.data(), target.size() - 1) > 0) {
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
