#pragma once

#include <QString>
#include <QStringList>

namespace zentavo {

// The faces a language's texts are drawn in. The brand's face (`Theme::regularFamily`,
// `Theme::boldFamily`) has Latin letters only; a language written in Cyrillic (Ukrainian) takes
// Roboto (package fonts-roboto-unhinted, already the kit's), in a light and a bold cut like the
// brand's, for all its texts, so a line's letters, digits and Latin names are drawn in one face
// rather than each word in another. Read when a font is made; a change of language builds the
// screens again.
class ScriptFaces {
public:
    ScriptFaces() = delete;

    static inline const QString cyrillicRegularFamily = QStringLiteral("Roboto Light");
    static inline const QString cyrillicBoldFamily = QStringLiteral("Roboto");
    // The face of Cyrillic letters in a text of a language written in Latin letters (a child's
    // name): before the CJK face, whose Cyrillic letters have wider forms of their own.
    static inline const QString cyrillicFallback = QStringLiteral("Roboto");

    // The family of the regular and of the bold texts in the selected language.
    static QString regular();
    static QString bold();
    // The family in the selected language for a kit family: the brand's regular or bold family
    // becomes the language's; any other family stays.
    static QString inLanguage(const QString& family);
};

} // namespace zentavo
