/*
 * Copies a range with some parts replaced, converts an amount in the range's unit to milliseconds
 * and writes the range as text.
 */
#include "widgets/table/custom_duration.h"

namespace zentavo {

CustomDuration CustomDuration::copyWith(Changes changes) const
{
    return CustomDuration(
        changes.min.value_or(min_), changes.max.value_or(max_), changes.durationType.value_or(durationType_));
}

std::chrono::milliseconds CustomDuration::asDuration(qint64 amount) const
{
    switch (durationType_) {
    case DurationType::MINS:
        return std::chrono::minutes(amount);
    case DurationType::HOURS:
        return std::chrono::hours(amount);
    case DurationType::DAYS:
        // A day is a fixed 24 hours, so 2 gives 172,800,000 ms.
        return std::chrono::hours(24 * amount);
    case DurationType::ANY:
        // ANY carries no unit, so the amount is ignored and the result is zero.
        break;
    }
    return std::chrono::milliseconds(0);
}

QString CustomDuration::toString() const
{
    // The type's name with its first letter upper-cased, which leaves these names as they are.
    QString name = valueName(durationType_);
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    return QString::number(min_) + QLatin1Char('-') + QString::number(max_) + QLatin1Char(' ') + name;
}

} // namespace zentavo
