#pragma once

#include "foundation/document_map.h"

#include <QString>

#include <optional>

namespace zentavo {

// The build environment: the settings map compiled into the program (its build type, the
// backend's addresses and the outside services' keys), read once and kept for the process.
class BuildEnvironment {
public:
    BuildEnvironment() = delete;

    static const DocumentMap& env();
    static bool isProd();
    static bool isStaging();
    static bool isLocalDev();
    static bool isProdOrStage();
    // These throw TypeError when their entry is missing or not a text.
    static QString buildType();
    static QString baseUrl();
    // The product's public web site ("websiteUrl"); "" when the entry is absent.
    static QString websiteUrl();
    static QString googleClientID();
    static QString ztTranslateApiKey();
    static QString storageBucketLogs();
    // The "projectId" of the "firebase" settings; "" when absent.
    static QString firebaseProjectId();
    // The cloud database console's address; "" (no console links) when absent.
    static QString cloudConsoleBaseUrl();
    // "" when the entry is absent.
    static QString googleGeocodingApiKey();
    static QString googleMapsTileApiKey();

    // The entries a family's installation sets for the program (a settings folder of root's):
    // each replaces the compiled entry of its key for the rest of the process. Called at start,
    // before anything reads the settings.
    static void replaceEntries(const DocumentMap& entries);

    // Test hook: replaces the settings map (none: back to the compiled one) and forgets the
    // build-type answers.
    static void setEnvForTesting(std::optional<DocumentMap> map);
    // Test hook: the map that stands for the compiled one for the rest of the process (none:
    // the compiled one again); a test runner chooses its build's settings with it.
    static void setCompiledForTesting(std::optional<DocumentMap> map);
};

} // namespace zentavo
