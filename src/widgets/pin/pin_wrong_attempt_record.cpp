/*
 * Stores the wrong-PIN count and the end of the lock-out as a small document in the preferences,
 * and signals each write or removal. Nothing is cached: read parses the stored document anew, so
 * pads sharing the instance see the same state. The counting and the lock length are decided by
 * the callers.
 */
#include "widgets/pin/pin_wrong_attempt_record.h"

#include "foundation/app_shared_preferences.h"
#include "foundation/current_time_zone.h"
#include "foundation/document_map.h"
#include "foundation/log_service.h"

#include <QRegularExpression>

#include <exception>

namespace zentavo {

namespace {

// Part of the stored form: with a changed time key existing records read as none, with a changed
// count key their count reads as 0.
const QString timeKey = QStringLiteral("time");
const QString countKey = QStringLiteral("attemptCount");

} // namespace

PinWrongAttemptRecord& PinWrongAttemptRecord::instance()
{
    // Never deleted, so the object stays valid for pads torn down late, while the program exits.
    static PinWrongAttemptRecord* const record = new PinWrongAttemptRecord();
    return *record;
}

QString PinWrongAttemptRecord::timeText(const QDateTime& time)
{
    // Microseconds are written out though the clock gives milliseconds.
    return time.toTimeZone(CurrentTimeZone::zone()).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))
        + QStringLiteral("000");
}

std::optional<QDateTime> PinWrongAttemptRecord::parseTime(const QString& text)
{
    static const QRegularExpression form(
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2})(?:\\.(\\d{1,6}))?$"));
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    // The pattern checks only digits, so a text like month 13 passes it and is turned away here.
    const QDateTime local = QDateTime::fromString(match.captured(1), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!local.isValid())
        return std::nullopt;
    // The fraction is padded to six digits and cut to three: ".5" becomes 500 ms, ".123456"
    // becomes 123 ms, and a missing one 0.
    const int milliseconds = match.captured(2).leftJustified(6, QLatin1Char('0')).left(3).toInt();
    // Only the date and clock fields are carried over, now read in the program's zone, the one
    // timeText writes in.
    QDateTime time(local.date(), local.time().addMSecs(milliseconds), CurrentTimeZone::zone());
    if (!time.isValid())
        return std::nullopt;
    return time;
}

std::optional<PinWrongAttemptRecord::Entry> PinWrongAttemptRecord::read(
    const AppSharedPreferences& preferences, LogService& log) const
{
    std::optional<DocumentMap> record;
    try {
        record = preferences.getPinWrongAttemptTime();
    } catch (const std::exception& error) {
        log.warnN(QStringLiteral("Unreadable wrong-PIN record: ") + QString::fromUtf8(error.what()));
        return std::nullopt;
    }
    if (!record)
        return std::nullopt;
    const DocumentValue* time = record->find(timeKey);
    const std::optional<QDateTime> lockedUntil
        = time && time->isText() ? parseTime(time->toText()) : std::optional<QDateTime>();
    // Without a usable time the whole record counts as none, even if its count is intact.
    if (!lockedUntil) {
        log.warnN(QStringLiteral("Unreadable time in the wrong-PIN record"));
        return std::nullopt;
    }
    const DocumentValue* count = record->find(countKey);
    // A missing or non-integer count is milder: the lock time is kept and the count starts at 0.
    const int attemptCount = count && count->isInteger() ? static_cast<int>(count->toInteger()) : 0;
    return Entry { *lockedUntil, attemptCount };
}

void PinWrongAttemptRecord::write(AppSharedPreferences& preferences, const Entry& entry)
{
    preferences.setPinWrongAttemptTime(DocumentMap {
        { timeKey, timeText(entry.lockedUntil) },
        { countKey, qint64(entry.attemptCount) },
    });
    // Emitted after the store, so a listener that reads at once gets the new entry.
    Q_EMIT changed();
}

void PinWrongAttemptRecord::remove(AppSharedPreferences& preferences)
{
    preferences.setPinWrongAttemptTime(std::nullopt);
    Q_EMIT changed();
}

} // namespace zentavo

#include "moc_pin_wrong_attempt_record.cpp"
