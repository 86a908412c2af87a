// The main of a layer's test runner: runs the one registered test it is named, with the
// QtTest options that follow the name.

#include "runner/test_registry.h"
#include "support/foundation/build_settings_choice.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    auto& tests = zentavo::testing::registeredTests();
    if (argc < 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: %s <test> [QtTest options]\ntests:\n", argv[0]);
        for (const auto& [name, test] : tests)
            std::fprintf(stderr, "  %s (%s)\n", name.c_str(), test.className.c_str());
        return 2;
    }
    // The name as ctest knows it ("<layer>_test_x"), as the file is named, or the class name.
    const char* asked = argv[1];
    const zentavo::testing::RegisteredTest* found = nullptr;
    for (const auto& [name, test] : tests) {
        const std::size_t length = name.size();
        const std::size_t askedLength = std::strlen(asked);
        const bool endsWithName = askedLength > length && asked[askedLength - length - 1] == '_'
            && name == asked + (askedLength - length);
        if (name == asked || test.className == asked || endsWithName) {
            found = &test;
            break;
        }
    }
    if (!found) {
        std::fprintf(stderr, "%s: no test named %s\n", argv[0], asked);
        return 2;
    }
    // Tests run on the local-development settings unless they choose others.
    zentavo::BuildSettingsChoice::useDevelopment();
    // The test sees the runner as its program and only the options after the name.
    argv[1] = argv[0];
    return found->main(argc - 1, argv + 1);
}
