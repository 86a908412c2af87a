#pragma once

#include <QStringView>

namespace zentavo {

// The words a date format writes in one of the program's languages, as ICU's CLDR data gives
// them (format forms: "d MMM" in Ukrainian takes the genitive "січ."), and the patterns ICU
// resolves the skeletons "j" and "jm" to. Kept in the program so that a date costs no ICU
// calendar, number format or locale data; tests/foundation holds them to ICU's own output.
struct CalendarWords {
    const char16_t* localeCode;
    // January first.
    const char16_t* monthsAbbreviated[12];
    const char16_t* monthsWide[12];
    // Monday first, as QDate::dayOfWeek counts.
    const char16_t* weekdaysAbbreviated[7];
    const char16_t* am;
    const char16_t* pm;
    const char16_t* hourPattern;
    const char16_t* hourMinutePattern;

    // The words of a locale code the program ships ("en", "pt"), nothing for any other.
    static const CalendarWords* of(QStringView localeCode);
};

} // namespace zentavo
