/*
 * Maps the range choices to their hour counts and builds their localized labels from those counts.
 */
#include "foundation/range.h"

#include "foundation/loc_key.h"

namespace zentavo::RangeExtension {

QList<Range> values()
{
    return { Range::HOUR_1, Range::HOURS_3, Range::HOURS_6, Range::HOURS_12, Range::HOURS_24,
        Range::HOURS_48 };
}

int value(Range range)
{
    switch (range) {
    case Range::HOUR_1:
        return 1;
    case Range::HOURS_3:
        return 3;
    case Range::HOURS_6:
        return 6;
    case Range::HOURS_12:
        return 12;
    case Range::HOURS_24:
        return 24;
    case Range::HOURS_48:
        return 48;
    }
    // Reached only by a value outside the enumerators, for instance one cast from an integer; it
    // then counts as one hour.
    return 1;
}

QString title(Range range)
{
    // The same number is printed and picks the plural form, so the digits and the word agree:
    // HOURS_6 gives "6", a space and the text for 6.
    const int hours = value(range);
    return QString::number(hours) + QLatin1Char(' ')
        + LocKey(QStringLiteral("data_time_extensions"), QStringLiteral("hours")).pluralText(hours);
}

} // namespace zentavo::RangeExtension
