#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace zentavo {

// Hours and minutes as a test step writes them, "H:MM" (hours and minutes as whole numbers
// around one colon).
struct HoursMinutes {
    int hours = 0;
    int minutes = 0;

    // Nothing unless the text is two non-negative whole numbers around one colon.
    static std::optional<HoursMinutes> parse(const QString& text);
    qint64 seconds() const { return hours * 3600LL + minutes * 60LL; }
};

} // namespace zentavo
