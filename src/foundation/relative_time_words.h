#pragma once

#include <QStringView>

namespace zentavo {

// The relative-time phrases of one of the program's languages as ICU's RelativeDateTimeFormatter
// writes them (numeric, long style: "5 minutes ago", "in 5 minutes"), and the separator its
// number format puts between the count's thousands ("1,000", "1 000"). Kept in the program so that a phrase
// costs no ICU number format, plural rules or locale data; tests/foundation holds them to ICU's own output.
struct RelativeTimeWords {
    enum Unit { Second, Minute, Hour, Day, Week, Month, Year, UnitCount };
    enum Direction { Past, Future, DirectionCount };
    // CLDR's plural categories in their order: zero, one, two, few, many, other.
    static constexpr int categoryCount = 6;

    const char16_t* languageCode;
    const char16_t* now;
    const char16_t* groupSeparator;
    // "{0}" stands for the count; nothing where the language has no such form ("other" then).
    const char16_t* phrases[UnitCount][DirectionCount][categoryCount];

    // The phrases of a language code the program ships ("pt" is Brazilian), nothing for any
    // other.
    static const RelativeTimeWords* of(QStringView languageCode);
};

} // namespace zentavo
