#pragma once

#include <QDateTime>
#include <QTimeZone>

namespace zentavo {

// The program's one current zone: every stored instant is shown, and every day begins and
// ends, in it. UTC until the clock's correction zone is made current; the operating system's
// own zone and the TZ variable are never consulted. UI thread only.
class CurrentTimeZone {
public:
    CurrentTimeZone() = delete;

    static QTimeZone zone();
    static void setZone(const QTimeZone& zone);
    // Back to UTC (start of the process, and tests).
    static void reset();
    static bool isUtc();

    // The device clock (not the corrected clock) seen in the current zone.
    static QDateTime deviceNow();
    // The instant in the current zone.
    static QDateTime fromMilliseconds(qint64 millisecondsSinceEpoch);
};

} // namespace zentavo
