#pragma once

#include "foundation/lang_enum.h"
#include "foundation/localisation_new.h"
#include "foundation/value_stream_controller.h"

#include <QHash>
#include <QString>

namespace zentavo {

// A text table: entries keyed by their joined key (pageKey + "::" + textKey).
using LocalisationTable = QHash<QString, LocalisationNew>;

// The process-wide language state every LocKey reads: the default (English) and the
// selected language's text tables and the selected language itself. It lives here, below
// every layer that shows texts, so labels, enumerations and date formats can read it; the
// localisation service fills it and switches the language through it.
// Everything runs on the UI thread.
class LanguageState {
public:
    LanguageState() = delete;

    static const LocalisationTable& defaultLocalisations();
    static const LocalisationTable& selectedLocalisations();

    // Replace a table's contents at once: a reader sees the old or the new entries, never a mix.
    static void replaceDefaultLocalisations(LocalisationTable entries);
    static void replaceSelectedLocalisations(LocalisationTable entries);

    // English; never changes.
    static LangEnum defaultAppLocale();
    static LangEnum selectedAppLocale();
    static void setSelectedAppLocale(LangEnum language);
    // The selected language's code ("en", "uk").
    static QString localeCode();

    // Publishes the selected language; made at first use, holding the language selected then.
    static ValueStreamController<LangEnum>& selectedLangStreamController();
};

} // namespace zentavo
