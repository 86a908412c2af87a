#pragma once

#include "foundation/lang_enum.h"

#include <QString>

namespace zentavo {

// The plural category of a count in a language, by the language's CLDR rules as ICU knows
// them: "zero", "one", "two", "few", "many" or "other". A counting text is kept under its key
// for "other" and under the key with "_" and the category appended for each other category
// the language has ("{} файлів" under the key, "{} файл" under "_one", "{} файли" under "_few").
class PluralCategory {
public:
    PluralCategory() = delete;

    // The category of `count` (its absolute value, with its fraction) in `language`; "other"
    // when the rules cannot be had.
    static QString of(LangEnum language, double count);

    // The key under which the form of `category` is kept: the key itself for "other".
    static QString formKey(const QString& key, const QString& category);
};

} // namespace zentavo
