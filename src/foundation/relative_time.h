#pragma once

#include <QString>

namespace zentavo {

// Relative-time phrases ("5 minutes ago", "in 5 minutes") in a language of the program, from
// ICU's relative-time data. "pt" speaks Brazilian Portuguese, as the rest of the program does.
class RelativeTime {
public:
    RelativeTime() = delete;

    // The phrase for `instantMs` seen from `nowMs` (both milliseconds since the epoch), in the
    // largest unit (second, minute, hour, day, week, month, year) that fits the distance.
    // Less than a second either way reads as "now".
    static QString phrase(qint64 instantMs, qint64 nowMs, const QString& languageCode);

    // Prepares the formatter of a language so the first phrase costs no set-up.
    static void setUp(const QString& languageCode);
};

} // namespace zentavo
