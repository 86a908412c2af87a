/*
 * Turns recurrence values into translation keys and texts, and parses their names back, with the
 * enum's value names as the single source for both.
 */
#include "foundation/recurrence_type.h"

namespace zentavo {

namespace {

LocKey _loc(const QString& key, const QString& pageKey = QStringLiteral("data_time_extensions"))
{
    return LocKey(pageKey, key);
}

} // namespace

LocKey titleKey(RecurrenceType recurrence)
{
    // ONE_OFF becomes the key "one_off", so renaming a value also changes the key that is looked
    // up.
    return _loc(valueName(recurrence).toLower());
}

QString title(RecurrenceType recurrence)
{
    return titleKey(recurrence).text();
}

std::optional<RecurrenceType> RecurrenceTypeParser::toRecurrenceTypeEnum(const QString& text)
{
    // The input is lowered once and kept in the capture; both sides are lowered, so "Weekly" finds
    // WEEKLY. A text that equals no name gives nothing.
    return findEnum<RecurrenceType>([lowered = text.toLower()](RecurrenceType recurrence) {
        return valueName(recurrence).toLower() == lowered;
    });
}

} // namespace zentavo
