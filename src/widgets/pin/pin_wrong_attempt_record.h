#pragma once

#include <QDateTime>
#include <QObject>

#include <optional>

namespace zentavo {

class AppSharedPreferences;
class LogService;

// The PC's one record of wrong PINs, which every PIN pad reads and writes whatever PIN it asks
// for (preference "pin_wrong_attempt": {"time": the corrected local date-time until which the
// pads are locked, in the form "2025-03-07 14:05:09.000000", "attemptCount": the wrong PINs
// so far}). The record stays until a right PIN removes it, so closing and reopening a pad, or
// restarting the program, never starts the count again. Every change is announced, so open
// pads follow a lock-out another pad started.
class PinWrongAttemptRecord : public QObject {
    Q_OBJECT

public:
    struct Entry {
        QDateTime lockedUntil;
        int attemptCount = 0;
        bool operator==(const Entry&) const = default;
    };

    static PinWrongAttemptRecord& instance();

    // The stored record; an unreadable one is logged and read as none.
    std::optional<Entry> read(const AppSharedPreferences& preferences, LogService& log) const;
    void write(AppSharedPreferences& preferences, const Entry& entry);
    void remove(AppSharedPreferences& preferences);

    // A date-time in the record's text form, in the program's zone.
    static QString timeText(const QDateTime& time);
    // The date-time of such a text, in the program's zone; none when it is not one.
    static std::optional<QDateTime> parseTime(const QString& text);

Q_SIGNALS:
    void changed();
};

} // namespace zentavo
