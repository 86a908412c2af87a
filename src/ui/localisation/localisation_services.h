#pragma once

#include "foundation/lang_enum.h"
#include "foundation/language_state.h"

#include <functional>

namespace zentavo {

class FileChooser;
class GlobalDataHolder;
class LocalisationServiceNew;
class TimeService;
class TranslateService;

// What the localisation editor reads and writes, filled by the app's registry (tests fill it
// from their rigs).
struct LocalisationServices {
    GlobalDataHolder& holder;
    // The date in the export's file name; the table's day.
    TimeService& time;
    // The per-language collections of the texts.
    LocalisationServiceNew& localisation;
    // Machine translation from English; answers nothing where no server is reachable.
    TranslateService& translate;
    // Where the export is saved and the import is picked.
    FileChooser& files;
    // The texts the program itself has in a language (what it ships and what it downloaded),
    // under which the table lists the stored entries; none when not given.
    std::function<LocalisationTable(LangEnum)> programTexts {};
};

} // namespace zentavo
