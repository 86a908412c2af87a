/*
 * Reads reminders from stored maps and writes them back. The list reader passes each map to the
 * single reader, which logs a failure and gives nothing, so one bad entry costs only itself.
 */
#include "model/reminder.h"

#include "foundation/type_error.h"
#include "model/record_reading.h"

namespace zentavo {

Reminder::Reminder(QString title, qint64 value)
    : title_(std::move(title))
    , value_(value)
{
}

std::optional<Reminder> Reminder::fromDocumentSnapshot(const DocumentMap& map)
{
    try {
        return Reminder(RecordReading::required<QString>(map, QStringLiteral("title")),
            RecordReading::required<qint64>(map, QStringLiteral("value")));
    } catch (const std::exception& error) {
        RecordReading::logReadError(QStringLiteral("Reminder"), error);
        return std::nullopt;
    }
}

QList<Reminder> Reminder::fromDocumentSnapshotAsList(const DocumentValue* value)
{
    QList<Reminder> reminders;
    if (!value || value->isNull())
        return reminders;
    // This conversion is outside the single reader's try block, so its exception reaches the
    // caller. Of three maps whose second lacks "value", the first and third remain, in stored
    // order.
    for (const DocumentMap& map : fromDocumentValue<QList<DocumentMap>>(value, QStringLiteral("reminders")))
        if (auto reminder = fromDocumentSnapshot(map))
            reminders.append(*reminder);
    return reminders;
}

DocumentMap Reminder::forRequest() const
{
    return DocumentMap { { QStringLiteral("title"), title_ }, { QStringLiteral("value"), value_ } };
}

QString Reminder::toString() const
{
    return QStringLiteral("Reminder{title: %1, value: %2}").arg(title_).arg(value_);
}

bool streamEquals(const Reminder& a, const Reminder& b)
{
    // Labels "A" and "B" with the same value 10 are equal under operator== but differ here.
    return a.value() == b.value() && a.title() == b.title();
}

} // namespace zentavo
