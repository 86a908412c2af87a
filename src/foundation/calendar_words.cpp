/*
 * Keeps one constant row of date words per shipped language and looks a row up by its locale code.
 * Each row is filled by position, so its values must stay in the field order of CalendarWords:
 * code, short months, full months, weekdays, day halves, hour patterns. A new language is one more
 * row, and the lookup then finds it with no other change here. The table lives as long as the
 * program, so callers may keep the pointer they get and must not free it.
 */
#include "foundation/calendar_words.h"

namespace zentavo {

namespace {

// clang-format off
const CalendarWords calendarWords[] = {
    { u"en",
        { u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun", u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec" },
        { u"January", u"February", u"March", u"April", u"May", u"June", u"July", u"August", u"September", u"October", u"November", u"December" },
        { u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat", u"Sun" },
        u"AM", u"PM",
        u"h\u202Fa", u"h:mm\u202Fa" },
    { u"uk",
        { u"січ.", u"лют.", u"бер.", u"квіт.", u"трав.", u"черв.", u"лип.", u"серп.", u"вер.", u"жовт.", u"лист.", u"груд." },
        { u"січня", u"лютого", u"березня", u"квітня", u"травня", u"червня", u"липня", u"серпня", u"вересня", u"жовтня", u"листопада", u"грудня" },
        { u"пн", u"вт", u"ср", u"чт", u"пт", u"сб", u"нд" },
        u"дп", u"пп",
        u"HH", u"HH:mm" },
    { u"es",
        { u"ene", u"feb", u"mar", u"abr", u"may", u"jun", u"jul", u"ago", u"sept", u"oct", u"nov", u"dic" },
        { u"enero", u"febrero", u"marzo", u"abril", u"mayo", u"junio", u"julio", u"agosto", u"septiembre", u"octubre", u"noviembre", u"diciembre" },
        { u"lun", u"mar", u"mié", u"jue", u"vie", u"sáb", u"dom" },
        u"a.\u00A0m.", u"p.\u00A0m.",
        u"H", u"H:mm" },
    { u"pt",
        { u"jan.", u"fev.", u"mar.", u"abr.", u"mai.", u"jun.", u"jul.", u"ago.", u"set.", u"out.", u"nov.", u"dez." },
        { u"janeiro", u"fevereiro", u"março", u"abril", u"maio", u"junho", u"julho", u"agosto", u"setembro", u"outubro", u"novembro", u"dezembro" },
        { u"seg.", u"ter.", u"qua.", u"qui.", u"sex.", u"sáb.", u"dom." },
        u"AM", u"PM",
        u"HH", u"HH:mm" },
    { u"de",
        { u"Jan.", u"Feb.", u"März", u"Apr.", u"Mai", u"Juni", u"Juli", u"Aug.", u"Sept.", u"Okt.", u"Nov.", u"Dez." },
        { u"Januar", u"Februar", u"März", u"April", u"Mai", u"Juni", u"Juli", u"August", u"September", u"Oktober", u"November", u"Dezember" },
        { u"Mo.", u"Di.", u"Mi.", u"Do.", u"Fr.", u"Sa.", u"So." },
        u"AM", u"PM",
        u"HH 'Uhr'", u"HH:mm" },
    { u"fr",
        { u"janv.", u"févr.", u"mars", u"avr.", u"mai", u"juin", u"juil.", u"août", u"sept.", u"oct.", u"nov.", u"déc." },
        { u"janvier", u"février", u"mars", u"avril", u"mai", u"juin", u"juillet", u"août", u"septembre", u"octobre", u"novembre", u"décembre" },
        { u"lun.", u"mar.", u"mer.", u"jeu.", u"ven.", u"sam.", u"dim." },
        u"AM", u"PM",
        u"HH 'h'", u"HH:mm" },
    { u"fi",
        { u"tammik.", u"helmik.", u"maalisk.", u"huhtik.", u"toukok.", u"kesäk.", u"heinäk.", u"elok.", u"syysk.", u"lokak.", u"marrask.", u"jouluk." },
        { u"tammikuuta", u"helmikuuta", u"maaliskuuta", u"huhtikuuta", u"toukokuuta", u"kesäkuuta", u"heinäkuuta", u"elokuuta", u"syyskuuta", u"lokakuuta", u"marraskuuta", u"joulukuuta" },
        { u"ma", u"ti", u"ke", u"to", u"pe", u"la", u"su" },
        u"ap.", u"ip.",
        u"H", u"H.mm" },
    { u"ja",
        { u"1月", u"2月", u"3月", u"4月", u"5月", u"6月", u"7月", u"8月", u"9月", u"10月", u"11月", u"12月" },
        { u"1月", u"2月", u"3月", u"4月", u"5月", u"6月", u"7月", u"8月", u"9月", u"10月", u"11月", u"12月" },
        { u"月", u"火", u"水", u"木", u"金", u"土", u"日" },
        u"午前", u"午後",
        u"H時", u"H:mm" },
};
// clang-format on

} // namespace

// Scans the rows in order and returns the address of the first match: "pt" passes "en", "uk" and
// "es" and stops at the fourth row. The match is exact, so "pt_BR" or "PT" gets nullptr, and a
// caller holding a full locale name must cut it down to the language first.
const CalendarWords* CalendarWords::of(QStringView localeCode)
{
    // Taken by reference because its address is returned; a copy would be gone once the loop ends.
    for (const CalendarWords& language : calendarWords) {
        // The view finds the length of the stored code by its terminating zero, then the whole
        // strings are compared, case included.
        if (localeCode == QStringView(language.localeCode))
            return &language;
    }
    return nullptr;
}

} // namespace zentavo
