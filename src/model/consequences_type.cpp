/*
 * Builds localization keys and titles for the consequences of an overdue activity.
 */
#include "model/consequences_type.h"

namespace zentavo {

LocKey titleKey(ConsequencesType type)
{
    return LocKey(QStringLiteral("consequences_type"), valueName(type).toLower());
}

QString title(ConsequencesType type)
{
    return titleKey(type).text();
}

} // namespace zentavo
