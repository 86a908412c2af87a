#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace zentavo {

class LogService;
class TimeService;
class WrongAttemptLockout;

// The day's quit code, asked for when the quit shortcut is pressed: four digits from an
// HMAC-SHA256 of the corrected date ("yyyy-MM-dd") under the deployment's secret (setting
// "quitCodeSecret"), so it is the same for a whole corrected day, cannot be worked out from
// the date alone, and is never stored. Support staff compute it with the same secret. A
// build without the secret has no quit code: the PIN is the way out.
class QuitShortcutService {
public:
    static inline const QString secretSetting = QStringLiteral("quitCodeSecret");

    // The secret from the settings map.
    QuitShortcutService(TimeService& time, WrongAttemptLockout& lockout, LogService& log);
    QuitShortcutService(TimeService& time, WrongAttemptLockout& lockout, LogService& log, QByteArray secret);

    bool isEnabled() const { return !secret_.isEmpty(); }
    // Today's code; "" when the build has no secret.
    QString getCurrentSecretCode() const;
    // Whether the entered text is today's code; shares the PIN's lock-out, so three wrong
    // entries refuse even the right code for 180 s. Always no without a secret.
    bool checkSecretCode(const QString& entered);
    // The same check for an entry that may also be the PC's quit PIN: a right code counts as
    // right, anything else counts nothing here (the PIN's check counts the wrong entry once).
    bool acceptIfTodaysCode(const QString& entered);
    // Whether the shared lock-out refuses every entry now, and since when (corrected clock).
    bool isLockedOut();
    std::optional<QDateTime> lockedOutSince() const;

    static QString codeFor(const QByteArray& secret, const QDate& date);

private:
    TimeService& time_;
    WrongAttemptLockout& lockout_;
    LogService& log_;
    QByteArray secret_;
};

} // namespace zentavo
