/*
 * Gives a month's zero-based index and its title, looked up by enum name.
 */
#include "foundation/month_type.h"

#include "foundation/loc_key.h"

namespace zentavo {

int number(MonthType month)
{
    return enumIndex(month);
}

QString title(MonthType month)
{
    return LocKey(QStringLiteral("month_type"), valueName(month)).text();
}

} // namespace zentavo
