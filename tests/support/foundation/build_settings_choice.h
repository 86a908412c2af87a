#pragma once

#include "foundation/document_map.h"

namespace zentavo {

// The settings maps a test can run the code on: the local-development one (config/local.json,
// what every test runner starts on) and the production one a family's program is built with
// (config/production.json). Choosing one replaces the compiled map for the rest of the process.
class BuildSettingsChoice {
public:
    BuildSettingsChoice() = delete;

    static DocumentMap development();
    static DocumentMap production();
    static void useDevelopment();
    static void useProduction();
};

} // namespace zentavo
