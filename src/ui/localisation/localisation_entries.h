#pragma once

#include "foundation/lang_enum.h"
#include "foundation/language_state.h"
#include "foundation/localisation_new.h"

#include <QList>
#include <QString>

#include <optional>

namespace zentavo {

// A language's texts as the editor lists and exports them: every text the program has in the
// language, with the stored entry in its place wherever staff wrote one (an edit wins over the
// program's own text, as a published text does), in the order of page key, then text key.
class LocalisationEntries {
public:
    LocalisationEntries() = delete;

    static QList<LocalisationNew> merged(
        const QList<LocalisationNew>& stored, const LocalisationTable& program, LangEnum language);
    // The program's own text of that page key and text key, when it has one.
    static std::optional<LocalisationNew> programText(
        const LocalisationTable& program, const QString& pageKey, const QString& textKey);
};

} // namespace zentavo
