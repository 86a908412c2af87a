#pragma once

#include "foundation/timestamp.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace zentavo {

class AppSharedPreferences;

// The program's clock: the device clock plus the server's offset, shown in the server's zone
// for this device. Both corrections are kept in the preferences; the zone is made the
// process-wide current zone (CurrentTimeZone), UTC until one is set.
class TimeService {
public:
    explicit TimeService(AppSharedPreferences& prefs);

    // Device milliseconds plus the stored offset.
    Timestamp now() const;
    // now() in the current zone.
    QDateTime dateTimeNow() const;
    qint64 nowAsDaySeconds() const;
    QDateTime nowAtDayStart() const;
    // 23:59:59 (no fraction) of the corrected today.
    QDateTime nowAtDayEnd() const;
    // "mon" … "sun" of the corrected today in the current zone.
    QString getWeekDayName() const;
    // Whole days from today to the date-time's day (negative in the past); 0 for nothing.
    qint64 daysAgo(const std::optional<QDateTime>& dateTime) const;

    // Stores the zone (nothing removes it), then the offset (0 removes it), logging each change,
    // then makes a named zone current. An unknown zone is logged and stays stored.
    void setTimeZone(const std::optional<QString>& zoneName, qint64 offsetSeconds);

    // 00:00 in the current zone of a "dd-MM-yyyy" text; FormatError when it does not fit.
    static QDateTime parseToDateTime(const QString& text);
    // The friendly time of the instant in the named zone; nothing (logged) for an unknown zone.
    static std::optional<QString> getFamilyLocalTime(
        const QDateTime& dateTime, const std::optional<QString>& zoneName);

    // Start-up: makes the stored correction zone current; an unknown one is logged and removed.
    static void restoreCachedTimeZone(AppSharedPreferences& prefs);

    // The zone of an IANA name, or the reason it has none.
    static std::optional<QTimeZone> lookUpZone(const QString& name, QString* error);

private:
    AppSharedPreferences& prefs_;
};

} // namespace zentavo
