// The main of a layer's benchmark runner: runs the one registered benchmark it is named, with
// the Google Benchmark options that follow the name.

#include "bench/runner/bench_registry.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    auto& benches = zentavo::benching::registeredBenches();
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const auto& [name, bench] : benches)
            std::printf("%s\n", name.c_str());
        return 0;
    }
    if (argc < 2 || argv[1][0] == '-') {
        std::fprintf(stderr,
            "usage: %s <benchmark> [Google Benchmark options]\n       %s --list\nbenchmarks:\n", argv[0],
            argv[0]);
        for (const auto& [name, bench] : benches)
            std::fprintf(stderr, "  %s\n", name.c_str());
        return 2;
    }
    // The name as ctest knows it ("<layer>_bench_x") or as the file is named.
    const char* asked = argv[1];
    const std::size_t askedLength = std::strlen(asked);
    auto found = benches.end();
    for (auto it = benches.begin(); it != benches.end(); ++it) {
        const std::string& name = it->first;
        const std::size_t length = name.size();
        const bool endsWithName = askedLength > length && asked[askedLength - length - 1] == '_'
            && name == asked + (askedLength - length);
        if (name == asked || endsWithName) {
            found = it;
            break;
        }
    }
    if (found == benches.end()) {
        std::fprintf(stderr, "%s: no benchmark named %s\n", argv[0], asked);
        return 2;
    }
    // Only the asked benchmark's cases join Google Benchmark's list; the others are dropped.
    for (auto& [name, bench] : benches) {
        for (auto* kept : bench.cases) {
            if (&bench == &found->second)
                ::benchmark::internal::RegisterBenchmarkInternal(kept);
            else
                delete kept;
        }
        bench.cases.clear();
    }
    zentavo::benching::runningBench() = found->first;
    const zentavo::benching::BenchMain benchMain
        = found->second.main ? found->second.main : &zentavo::benching::defaultMain;
    // The benchmark sees the runner as its program and only the options after the name.
    argv[1] = argv[0];
    return benchMain(argc - 1, argv + 1);
}
