#pragma once

#include "foundation/outcome.h"

#include <QString>

namespace zentavo {

class FirebaseStorage;

// Publishes the web-block catalogue manifest ("webblock/manifest.json" of the operator's
// distribution drive) under the download token of the settings. No category rule lists ship with this
// program, so the catalogue it publishes is empty: modes offer no categories until staff
// publish a catalogue of their own, and none is offered that nothing would enforce.
class WebBlockManifestSeeder {
public:
    static QString manifestPath();

    // Writes the manifest when it is not there yet; true when it wrote it.
    [[nodiscard]] static Outcome<bool> seed(const FirebaseStorage& storage, const QString& manifestToken);
};

} // namespace zentavo
