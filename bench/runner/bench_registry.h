#pragma once

// Every benchmark of a layer is compiled into that layer's one runner, as the tests are. Each
// benchmark file still ends with BENCHMARK_MAIN() or a main of its own, and declares its cases
// with BENCHMARK(...); inside a runner the cases are kept aside under the file's name instead
// of joining Google Benchmark's list, the file's main is registered under the same name, and
// the runner runs the one it is asked for:
//   <layer>_benches bench_table_pipeline [Google Benchmark options]
// so that each benchmark runs only its own cases, in a process of its own.

#include <benchmark/benchmark.h>

#include <QStringList>

#include <map>
#include <string>
#include <vector>

namespace zentavo::benching {

using BenchMain = int (*)(int argc, char** argv);

struct RegisteredBench {
    BenchMain main = nullptr;
    // Made by the file's BENCHMARK lines, handed to Google Benchmark when the file is run.
    std::vector<::benchmark::internal::Benchmark*> cases;
};

// Keyed by the benchmark file's name without folder and extension ("bench_table_pipeline").
inline std::map<std::string, RegisteredBench>& registeredBenches()
{
    static std::map<std::string, RegisteredBench> benches;
    return benches;
}

inline std::string benchNameOfFile(const char* path)
{
    std::string name(path);
    if (const auto slash = name.find_last_of("/\\"); slash != std::string::npos)
        name.erase(0, slash + 1);
    if (const auto dot = name.rfind('.'); dot != std::string::npos)
        name.erase(dot);
    return name;
}

inline ::benchmark::internal::Benchmark* keepCase(const char* file, ::benchmark::internal::Benchmark* bench)
{
    registeredBenches()[benchNameOfFile(file)].cases.push_back(bench);
    return bench;
}

inline int registerMain(const char* file, BenchMain main)
{
    registeredBenches()[benchNameOfFile(file)].main = main;
    return 0;
}

// What BENCHMARK_MAIN's main does.
inline int defaultMain(int argc, char** argv)
{
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}

// The name of the benchmark this process runs, set by the runner before the file's main.
inline std::string& runningBench()
{
    static std::string name;
    return name;
}

// The arguments that start this benchmark again in a process of its own (one that runs a
// part of it as a child): the runner needs the benchmark's name first.
inline QStringList ownArguments(const QStringList& arguments)
{
    return QStringList { QString::fromStdString(runningBench()) } + arguments;
}

} // namespace zentavo::benching

#undef BENCHMARK
#define BENCHMARK(...)                                                                                       \
    BENCHMARK_PRIVATE_DECLARE(_benchmark_) = ::zentavo::benching::keepCase(                                  \
        __FILE__, new ::benchmark::internal::FunctionBenchmark(#__VA_ARGS__, &__VA_ARGS__))

#undef BENCHMARK_MAIN
#define BENCHMARK_MAIN()                                                                                     \
    [[maybe_unused]] static const int zentavoBenchMainRegistration                                           \
        = ::zentavo::benching::registerMain(__FILE__, &::zentavo::benching::defaultMain)
