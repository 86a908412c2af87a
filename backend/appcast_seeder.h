#pragma once

#include "foundation/outcome.h"

#include <QString>

namespace zentavo {

class FirebaseStorage;

// Publishes the companion browser's download manifests on the distribution drive, where the
// device screens look for its installer: "distribution/orvane/<environment>/windows/
// appcast.json" ({"url": …}) and ".../macos/appcast.xml" (an enclosure with the url). No
// installer ships with this program, so both point at the download address of the settings.
class AppcastSeeder {
public:
    static QString manifestPath(const QString& environment, const QString& platform);
    // "production", "staging" or "development" for the settings' build type.
    static QString environmentOf(const QString& buildType);

    // Writes each manifest that is not there yet; true when it wrote one.
    [[nodiscard]] static Outcome<bool> seed(
        const FirebaseStorage& shareDrive, const QString& environment, const QString& downloadUrl);
};

} // namespace zentavo
