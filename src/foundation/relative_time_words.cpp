/*
 * Holds the ready-made phrases of eight languages in one constant table and finds a language's
 * entry by its code. An entry carries its code, the word for "now", the thousands separator and a
 * block of phrases indexed by unit, direction and plural category. Position alone gives a phrase
 * its meaning: the rows must follow the Unit and Direction enums, and the columns the category
 * list that relative_time.cpp searches. That code picks the three indexes, then replaces "{0}"
 * with the grouped count. The table is never written to, so all readers can share the same entry.
 */
#include "foundation/relative_time_words.h"

namespace zentavo {

namespace {

// For each language: second to year, each in the past then the future, each form in the order
// of the categories.
// clang-format off
const RelativeTimeWords relativeTimeWords[] = {
    { u"en", u"now", u",", {
        { { nullptr, u"{0} second ago", nullptr, nullptr, nullptr, u"{0} seconds ago" },
          { nullptr, u"in {0} second", nullptr, nullptr, nullptr, u"in {0} seconds" } },
        { { nullptr, u"{0} minute ago", nullptr, nullptr, nullptr, u"{0} minutes ago" },
          { nullptr, u"in {0} minute", nullptr, nullptr, nullptr, u"in {0} minutes" } },
        { { nullptr, u"{0} hour ago", nullptr, nullptr, nullptr, u"{0} hours ago" },
          { nullptr, u"in {0} hour", nullptr, nullptr, nullptr, u"in {0} hours" } },
        { { nullptr, u"{0} day ago", nullptr, nullptr, nullptr, u"{0} days ago" },
          { nullptr, u"in {0} day", nullptr, nullptr, nullptr, u"in {0} days" } },
        { { nullptr, u"{0} week ago", nullptr, nullptr, nullptr, u"{0} weeks ago" },
          { nullptr, u"in {0} week", nullptr, nullptr, nullptr, u"in {0} weeks" } },
        { { nullptr, u"{0} month ago", nullptr, nullptr, nullptr, u"{0} months ago" },
          { nullptr, u"in {0} month", nullptr, nullptr, nullptr, u"in {0} months" } },
        { { nullptr, u"{0} year ago", nullptr, nullptr, nullptr, u"{0} years ago" },
          { nullptr, u"in {0} year", nullptr, nullptr, nullptr, u"in {0} years" } },
    } },
    { u"uk", u"зараз", u"\u00A0", {
        { { nullptr, u"{0} секунду тому", nullptr, u"{0} секунди тому", u"{0} секунд тому", nullptr },
          { nullptr, u"через {0} секунду", nullptr, u"через {0} секунди", u"через {0} секунд", nullptr } },
        { { nullptr, u"{0} хвилину тому", nullptr, u"{0} хвилини тому", u"{0} хвилин тому", nullptr },
          { nullptr, u"через {0} хвилину", nullptr, u"через {0} хвилини", u"через {0} хвилин", nullptr } },
        { { nullptr, u"{0} годину тому", nullptr, u"{0} години тому", u"{0} годин тому", nullptr },
          { nullptr, u"через {0} годину", nullptr, u"через {0} години", u"через {0} годин", nullptr } },
        { { nullptr, u"{0} день тому", nullptr, u"{0} дні тому", u"{0} днів тому", nullptr },
          { nullptr, u"через {0} день", nullptr, u"через {0} дні", u"через {0} днів", nullptr } },
        { { nullptr, u"{0} тиждень тому", nullptr, u"{0} тижні тому", u"{0} тижнів тому", nullptr },
          { nullptr, u"через {0} тиждень", nullptr, u"через {0} тижні", u"через {0} тижнів", nullptr } },
        { { nullptr, u"{0} місяць тому", nullptr, u"{0} місяці тому", u"{0} місяців тому", nullptr },
          { nullptr, u"через {0} місяць", nullptr, u"через {0} місяці", u"через {0} місяців", nullptr } },
        { { nullptr, u"{0} рік тому", nullptr, u"{0} роки тому", u"{0} років тому", nullptr },
          { nullptr, u"через {0} рік", nullptr, u"через {0} роки", u"через {0} років", nullptr } },
    } },
    { u"es", u"ahora", u".", {
        { { nullptr, u"hace {0} segundo", nullptr, nullptr, u"hace {0} segundos", u"hace {0} segundos" },
          { nullptr, u"dentro de {0} segundo", nullptr, nullptr, u"dentro de {0} segundos", u"dentro de {0} segundos" } },
        { { nullptr, u"hace {0} minuto", nullptr, nullptr, u"hace {0} minutos", u"hace {0} minutos" },
          { nullptr, u"dentro de {0} minuto", nullptr, nullptr, u"dentro de {0} minutos", u"dentro de {0} minutos" } },
        { { nullptr, u"hace {0} hora", nullptr, nullptr, u"hace {0} horas", u"hace {0} horas" },
          { nullptr, u"dentro de {0} hora", nullptr, nullptr, u"dentro de {0} horas", u"dentro de {0} horas" } },
        { { nullptr, u"hace {0} día", nullptr, nullptr, u"hace {0} días", u"hace {0} días" },
          { nullptr, u"dentro de {0} día", nullptr, nullptr, u"dentro de {0} días", u"dentro de {0} días" } },
        { { nullptr, u"hace {0} semana", nullptr, nullptr, u"hace {0} semanas", u"hace {0} semanas" },
          { nullptr, u"dentro de {0} semana", nullptr, nullptr, u"dentro de {0} semanas", u"dentro de {0} semanas" } },
        { { nullptr, u"hace {0} mes", nullptr, nullptr, u"hace {0} meses", u"hace {0} meses" },
          { nullptr, u"dentro de {0} mes", nullptr, nullptr, u"dentro de {0} meses", u"dentro de {0} meses" } },
        { { nullptr, u"hace {0} año", nullptr, nullptr, u"hace {0} años", u"hace {0} años" },
          { nullptr, u"dentro de {0} año", nullptr, nullptr, u"dentro de {0} años", u"dentro de {0} años" } },
    } },
    { u"pt", u"agora", u".", {
        { { nullptr, u"há {0} segundo", nullptr, nullptr, u"há {0} segundos", u"há {0} segundos" },
          { nullptr, u"em {0} segundo", nullptr, nullptr, u"em {0} segundos", u"em {0} segundos" } },
        { { nullptr, u"há {0} minuto", nullptr, nullptr, u"há {0} minutos", u"há {0} minutos" },
          { nullptr, u"em {0} minuto", nullptr, nullptr, u"em {0} minutos", u"em {0} minutos" } },
        { { nullptr, u"há {0} hora", nullptr, nullptr, u"há {0} horas", u"há {0} horas" },
          { nullptr, u"em {0} hora", nullptr, nullptr, u"em {0} horas", u"em {0} horas" } },
        { { nullptr, u"há {0} dia", nullptr, nullptr, u"há {0} dias", u"há {0} dias" },
          { nullptr, u"em {0} dia", nullptr, nullptr, u"em {0} dias", u"em {0} dias" } },
        { { nullptr, u"há {0} semana", nullptr, nullptr, u"há {0} semanas", u"há {0} semanas" },
          { nullptr, u"em {0} semana", nullptr, nullptr, u"em {0} semanas", u"em {0} semanas" } },
        { { nullptr, u"há {0} mês", nullptr, nullptr, u"há {0} meses", u"há {0} meses" },
          { nullptr, u"em {0} mês", nullptr, nullptr, u"em {0} meses", u"em {0} meses" } },
        { { nullptr, u"há {0} ano", nullptr, nullptr, u"há {0} anos", u"há {0} anos" },
          { nullptr, u"em {0} ano", nullptr, nullptr, u"em {0} anos", u"em {0} anos" } },
    } },
    { u"de", u"jetzt", u".", {
        { { nullptr, u"vor {0} Sekunde", nullptr, nullptr, nullptr, u"vor {0} Sekunden" },
          { nullptr, u"in {0} Sekunde", nullptr, nullptr, nullptr, u"in {0} Sekunden" } },
        { { nullptr, u"vor {0} Minute", nullptr, nullptr, nullptr, u"vor {0} Minuten" },
          { nullptr, u"in {0} Minute", nullptr, nullptr, nullptr, u"in {0} Minuten" } },
        { { nullptr, u"vor {0} Stunde", nullptr, nullptr, nullptr, u"vor {0} Stunden" },
          { nullptr, u"in {0} Stunde", nullptr, nullptr, nullptr, u"in {0} Stunden" } },
        { { nullptr, u"vor {0} Tag", nullptr, nullptr, nullptr, u"vor {0} Tagen" },
          { nullptr, u"in {0} Tag", nullptr, nullptr, nullptr, u"in {0} Tagen" } },
        { { nullptr, u"vor {0} Woche", nullptr, nullptr, nullptr, u"vor {0} Wochen" },
          { nullptr, u"in {0} Woche", nullptr, nullptr, nullptr, u"in {0} Wochen" } },
        { { nullptr, u"vor {0} Monat", nullptr, nullptr, nullptr, u"vor {0} Monaten" },
          { nullptr, u"in {0} Monat", nullptr, nullptr, nullptr, u"in {0} Monaten" } },
        { { nullptr, u"vor {0} Jahr", nullptr, nullptr, nullptr, u"vor {0} Jahren" },
          { nullptr, u"in {0} Jahr", nullptr, nullptr, nullptr, u"in {0} Jahren" } },
    } },
    { u"fr", u"maintenant", u"\u202F", {
        { { nullptr, u"il y a {0} seconde", nullptr, nullptr, u"il y a {0} secondes", u"il y a {0} secondes" },
          { nullptr, u"dans {0} seconde", nullptr, nullptr, u"dans {0} secondes", u"dans {0} secondes" } },
        { { nullptr, u"il y a {0} minute", nullptr, nullptr, u"il y a {0} minutes", u"il y a {0} minutes" },
          { nullptr, u"dans {0} minute", nullptr, nullptr, u"dans {0} minutes", u"dans {0} minutes" } },
        { { nullptr, u"il y a {0} heure", nullptr, nullptr, u"il y a {0} heures", u"il y a {0} heures" },
          { nullptr, u"dans {0} heure", nullptr, nullptr, u"dans {0} heures", u"dans {0} heures" } },
        { { nullptr, u"il y a {0} jour", nullptr, nullptr, u"il y a {0} jours", u"il y a {0} jours" },
          { nullptr, u"dans {0} jour", nullptr, nullptr, u"dans {0} jours", u"dans {0} jours" } },
        { { nullptr, u"il y a {0} semaine", nullptr, nullptr, u"il y a {0} semaines", u"il y a {0} semaines" },
          { nullptr, u"dans {0} semaine", nullptr, nullptr, u"dans {0} semaines", u"dans {0} semaines" } },
        { { nullptr, u"il y a {0} mois", nullptr, nullptr, u"il y a {0} mois", u"il y a {0} mois" },
          { nullptr, u"dans {0} mois", nullptr, nullptr, u"dans {0} mois", u"dans {0} mois" } },
        { { nullptr, u"il y a {0} an", nullptr, nullptr, u"il y a {0} ans", u"il y a {0} ans" },
          { nullptr, u"dans {0} an", nullptr, nullptr, u"dans {0} ans", u"dans {0} ans" } },
    } },
    { u"fi", u"nyt", u"\u00A0", {
        { { nullptr, u"{0} sekunti sitten", nullptr, nullptr, nullptr, u"{0} sekuntia sitten" },
          { nullptr, u"{0} sekunnin päästä", nullptr, nullptr, nullptr, u"{0} sekunnin päästä" } },
        { { nullptr, u"{0} minuutti sitten", nullptr, nullptr, nullptr, u"{0} minuuttia sitten" },
          { nullptr, u"{0} minuutin päästä", nullptr, nullptr, nullptr, u"{0} minuutin päästä" } },
        { { nullptr, u"{0} tunti sitten", nullptr, nullptr, nullptr, u"{0} tuntia sitten" },
          { nullptr, u"{0} tunnin päästä", nullptr, nullptr, nullptr, u"{0} tunnin päästä" } },
        { { nullptr, u"{0} päivä sitten", nullptr, nullptr, nullptr, u"{0} päivää sitten" },
          { nullptr, u"{0} päivän päästä", nullptr, nullptr, nullptr, u"{0} päivän päästä" } },
        { { nullptr, u"{0} viikko sitten", nullptr, nullptr, nullptr, u"{0} viikkoa sitten" },
          { nullptr, u"{0} viikon päästä", nullptr, nullptr, nullptr, u"{0} viikon päästä" } },
        { { nullptr, u"{0} kuukausi sitten", nullptr, nullptr, nullptr, u"{0} kuukautta sitten" },
          { nullptr, u"{0} kuukauden päästä", nullptr, nullptr, nullptr, u"{0} kuukauden päästä" } },
        { { nullptr, u"{0} vuosi sitten", nullptr, nullptr, nullptr, u"{0} vuotta sitten" },
          { nullptr, u"{0} vuoden päästä", nullptr, nullptr, nullptr, u"{0} vuoden päästä" } },
    } },
    { u"ja", u"今", u",", {
        { { nullptr, nullptr, nullptr, nullptr, nullptr, u"{0} 秒前" },
          { nullptr, nullptr, nullptr, nullptr, nullptr, u"{0} 秒後" } },
        { { nullptr, nullptr, nullptr, nullptr, nullptr, u"{0} 分前" },
          { nullptr, nullptr, nullptr, nullptr, nullptr, u"{0} 分後" } },
        { { nullptr, nullptr, nullptr, nullptr, nullptr, u"{0} 時間前" },
          { nullptr, nullptr, nullptr, nullptr, nullptr, u"{0} 時間後" } },
        { { nullptr, nullptr, nullptr, nullptr, nullptr, u"{0} 日前" },
          { nullptr, nullptr, nullptr, nullptr, nullptr, u"{0} 日後" } },
        { { nullptr, nullptr, nullptr, nullptr, nullptr, u"{0} 週間前" },
          { nullptr, nullptr, nullptr, nullptr, nullptr, u"{0} 週間後" } },
        { { nullptr, nullptr, nullptr, nullptr, nullptr, u"{0} か月前" },
          { nullptr, nullptr, nullptr, nullptr, nullptr, u"{0} か月後" } },
        { { nullptr, nullptr, nullptr, nullptr, nullptr, u"{0} 年前" },
          { nullptr, nullptr, nullptr, nullptr, nullptr, u"{0} 年後" } },
    } },
};
// clang-format on

} // namespace

// An entry is read as phrases[unit][direction][category]. For Ukrainian, three days ago is Day,
// Past and "few", so phrases[3][0][3] holds "{0} дні тому" and the result is "3 дні тому"; five
// days ago takes "many" in column 4 and reads "5 днів тому". A null slot makes the reader try the
// last column, "other". Japanese fills only that column, while Spanish, Portuguese and French
// repeat their plural in "many" and "other". Ukrainian leaves "other" null, so a count of that
// category is handed to ICU instead.
const RelativeTimeWords* RelativeTimeWords::of(QStringView languageCode)
{
    // The loop variable has to stay a reference: the address returned below is then that of the
    // table's own element, which lives as long as the program. With a copy, the caller would get a
    // pointer to a local that is already gone. The texts inside are string literals with the same
    // lifetime, so nobody owns or frees any of this. A plain scan does for eight entries, though
    // it runs on each call of RelativeTime::phrase. Codes should stay unique, since the first
    // match wins and a second entry for the same code would never be reached.
    for (const RelativeTimeWords& language : relativeTimeWords) {
        // The view measures the stored code up to its terminating zero and compares characters,
        // not addresses, without allocating a string. Every entry therefore needs a non-null,
        // terminated code. The match is exact in case and length: "pt" finds the Brazilian
        // phrases, but "PT" and "pt-BR" do not and would be formatted by ICU. An entry added here
        // takes effect at once for its language: phrase starts using its words and setUp stops
        // preparing a formatter for it, so all seven units in both directions should be filled in
        // with it.
        if (languageCode == QStringView(language.languageCode))
            return &language;
    }
    // Null is an ordinary answer, meaning that the program has no words of its own for this
    // language, and callers must test for it before reading an entry. RelativeTime::setUp takes it
    // as the signal to build the ICU formatter ahead of time, and RelativeTime::phrase skips its
    // own-words branch and formats through ICU. Returning the English entry as a default would
    // change both: "it", for example, would be answered in English from the table, and ICU would
    // not be asked for its Italian phrases.
    return nullptr;
}

} // namespace zentavo
