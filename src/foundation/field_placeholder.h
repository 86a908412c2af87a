#pragma once

#include <QString>

namespace zentavo {

// Field labels and placeholders.
// Every member reads its text anew, so a language switch shows at the next read.
class FieldPlaceholder {
public:
    FieldPlaceholder() = delete;

    static QString ALLOW_CONCURRENCY();
    static QString BUILD_NUMBER();
    static QString BUILD_URL();
    static QString MAX_ALLOWED_TIME();
    static QString MONTH();
    static QString MULTIPLIER();
    static QString NAME();
    static QString RECURRENCE();
    static QString RELEASE_NOTE_ITEMS();
    static QString RELEASE_NOTE_POSTSCRIPT();
    static QString RELEASE_NOTE_PREAMBLE();
    static QString SURNAME();
    static QString TITLE_OPTIONAL();
    static QString UN_ALLOWED_MULTIPLIER();
    static QString USER_BASE_TIME();
    static QString VALIDATION();
    static QString VERSION();
    static QString WARNING();
};

} // namespace zentavo
