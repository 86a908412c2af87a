/*
 * Words the date filter's choices: the enum value's own name is the localisation key, so renaming
 * a value breaks its lookup unless the texts follow.
 */
#include "foundation/date_selection_type.h"

#include "foundation/loc_key.h"

namespace zentavo {

QString title(DateSelectionType type)
{
    const QString text = LocKey(QStringLiteral("date_selection_type"), valueName(type)).text();
    switch (type) {
    case DateSelectionType::on:
    case DateSelectionType::before:
    case DateSelectionType::after:
    case DateSelectionType::date_range:
        return text + QStringLiteral("...");
    default:
        return text;
    }
}

} // namespace zentavo
