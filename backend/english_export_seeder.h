#pragma once

#include "foundation/outcome.h"

#include <QString>

namespace zentavo {

class FirebaseStorage;

// Publishes the English text export the program ships on the shared drive, the way an
// export is published: the payload first, then the manifest announcing it by its hash and
// its download address, stored under the manifest download token of the settings so the
// address the localisation service builds from the settings reaches it.
class EnglishExportSeeder {
public:
    static QString manifestPath();
    static QString englishPayloadPath();

    // Writes both objects when the manifest is not there yet; true when it wrote them.
    // A manifest already published (by an earlier start or by staff) is left alone.
    [[nodiscard]] static Outcome<bool> seed(const FirebaseStorage& shareDrive, const QString& manifestToken);
};

} // namespace zentavo
