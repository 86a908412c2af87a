/*
 * Chooses the label with a single comparison, so a value other than TIME_RANGE gets the text for
 * the whole day.
 */
#include "ui/modes/availability.h"

#include "foundation/loc_key.h"

namespace zentavo::AvailabilityExtension {

QString title(Availability availability)
{
    return LocKey(QStringLiteral("time_slot_dialog"),
        availability == Availability::TIME_RANGE ? QStringLiteral("time_range")
                                                 : QStringLiteral("available_24_hours"))
        .text();
}

} // namespace zentavo::AvailabilityExtension
