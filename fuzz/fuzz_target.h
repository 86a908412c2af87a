#pragma once
// One fuzz target: ZENTAVO_FUZZ_TARGET(name) { ...body over data, size... }
//
// In the fuzz tree the body is the libFuzzer entry, LLVMFuzzerTestOneInput. In the test tree
// every target is built into one replay runner (fuzz/replay_main.cpp), which picks a target
// by its name; there the body is registered under that name instead.
//
// A target checks what must hold besides "no crash" with ZENTAVO_FUZZ_CHECK, which aborts
// (and so makes a finding) when it does not.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

class QByteArray;
class QString;

namespace zentavo::fuzz {

using Target = int (*)(const std::uint8_t* data, std::size_t size);

// Registers a target for the replay runner; returns true so it can initialise a static.
bool registerTarget(const char* name, Target target);
// The replay runner's target of that name, or none.
Target findTarget(const char* name);

// A QCoreApplication for readers that need one (events, timers, the store); made once.
void ensureApplication();

// The input as bytes and as text (invalid UTF-8 replaced, as Qt reads it).
QByteArray bytes(const std::uint8_t* data, std::size_t size);
QString text(const std::uint8_t* data, std::size_t size);

[[noreturn]] void fail(const char* file, int line, const char* what);

} // namespace zentavo::fuzz

#define ZENTAVO_FUZZ_CHECK(condition)                                                                        \
    do {                                                                                                     \
        if (!(condition))                                                                                    \
            ::zentavo::fuzz::fail(__FILE__, __LINE__, #condition);                                           \
    } while (false)

#ifdef ZENTAVO_FUZZ_REPLAY
#define ZENTAVO_FUZZ_TARGET(name)                                                                            \
    static int zentavoFuzzTarget(const std::uint8_t* data, std::size_t size);                                \
    [[maybe_unused]] static const bool zentavoFuzzRegistered                                                 \
        = ::zentavo::fuzz::registerTarget(#name, &zentavoFuzzTarget);                                        \
    static int zentavoFuzzTarget(const std::uint8_t* data, std::size_t size)
#else
#define ZENTAVO_FUZZ_TARGET(name)                                                                            \
    static int zentavoFuzzTarget(const std::uint8_t* data, std::size_t size);                                \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)                        \
    {                                                                                                        \
        return zentavoFuzzTarget(data, size);                                                                \
    }                                                                                                        \
    static int zentavoFuzzTarget(const std::uint8_t* data, std::size_t size)
#endif
