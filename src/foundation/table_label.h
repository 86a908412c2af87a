/*
 * Offers the table headers as static functions to be called whenever a header text is needed, with
 * no object and no stored state.
 */
#pragma once

#include <QString>

namespace zentavo {

// Column headers of the tables.
// Every member reads its text anew, so a language switch shows at the next read.
class TableLabel {
public:
    // The class has static members only, so creating an object is ruled out at compile time.
    TableLabel() = delete;

    // A function rather than a static QString, as are the others: a constant would be filled once
    // and keep that text.
    static QString ACCOUNTS();
    static QString ACTION();
    static QString AVATARS();
    static QString COUNTED();
    static QString COUNT_OF_SESSIONS();
    static QString CREATED();
    static QString DATE();
    static QString DESCRIPTION();
    static QString DEVICE();
    static QString DEVICES();
    static QString DISCOUNT();
    static QString DURATION();
    static QString EARNED();
    static QString EMAIL();
    static QString EMAIL_VERIFIED();
    static QString ENABLE();
    static QString END();
    static QString END_DATE();
    static QString FORCE_UPDATE();
    static QString FREE();
    // Separate from FREE(): the text comes from the key "time_allowance".
    static QString FREE_TIME();
    static QString GEMS();
    static QString MODE();
    static QString MODES();
    static QString MULTIPLIERS();
    static QString NAME();
    static QString NOTE();
    static QString PIN_DEFINED();
    static QString PLATFORM_NAME();
    static QString POCKET_MONEY();
    static QString PREAMBLE();
    static QString RELEASE_GROUPS();
    static QString RESULT();
    static QString SCHEDULES();
    static QString SPENT();
    static QString START();
    static QString START_DATE();
    static QString STATUS();
    static QString TIME_USED();
    static QString TOKENS();
    static QString TOKEN_TIME();
    static QString TOKEN_USED();
    static QString TYPE();
    static QString USER();
    static QString VERSION_AND_BUILD();
    static QString WHEN();
};

} // namespace zentavo
