#pragma once

#include "foundation/lang_enum.h"

#include <QColor>

class QWidget;

namespace zentavo {

class StatusBadge;

// A language as the localisation editor marks it: its upper-case code in the language's own
// colour.
class LanguageBadge {
public:
    LanguageBadge() = delete;

    static QColor colour(LangEnum language);
    static StatusBadge* make(LangEnum language, QWidget* parent = nullptr);
    // "EN - English", as the export's language list shows a language.
    static QString choiceLabel(LangEnum language);
    // The eight languages, in the editor's order.
    static QList<LangEnum> all();
};

} // namespace zentavo
