#pragma once

#include "foundation/lang_enum.h"
#include "foundation/outcome.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace zentavo {

class FirebaseStorage;

// Publishes the text exports the program ships (English and each translation beside it) on the
// shared drive, the way an export is published: each payload first, then the manifest announcing
// each language by its hash and its download address, stored under the manifest download token
// of the settings so the address the localisation service builds from the settings reaches it.
class TextExportSeeder {
public:
    struct Export {
        LangEnum language;
        QByteArray payload;
    };

    static QString manifestPath();
    static QString payloadPath(LangEnum language);

    // Writes the payloads and the manifest when the manifest is not there yet; true when it
    // wrote. A manifest this seeder published (every language it announces lies where the
    // seeder puts its export) gains the languages shipped since, leaving those it announces as
    // they are; any other manifest (published by staff) is left alone. The first form publishes
    // the exports the program ships, English first.
    [[nodiscard]] static Outcome<bool> seed(const FirebaseStorage& shareDrive, const QString& manifestToken);
    [[nodiscard]] static Outcome<bool> seed(
        const FirebaseStorage& shareDrive, const QString& manifestToken, const QList<Export>& exports);
    // The same for the languages given, in their order; a language's payload is asked for only
    // when it is written, and a language without one (empty) is not published. The shipped exports are
    // decompressed from the program's resources (about a megabyte of texts), which a start that finds them
    // all published does not need.
    [[nodiscard]] static Outcome<bool> seed(const FirebaseStorage& shareDrive, const QString& manifestToken,
        const QList<LangEnum>& languages, const std::function<QByteArray(LangEnum)>& payload);
};

} // namespace zentavo
