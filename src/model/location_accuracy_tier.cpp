/*
 * Turns a tier into its translated title and text back into a tier, both through the value names
 * in EnumTraits.
 */
#include "model/location_accuracy_tier.h"

#include "foundation/loc_key.h"

namespace zentavo {

QString title(LocationAccuracyTier tier)
{
    // HIGH looks up "location_accuracy_high".
    return LocKey(
        QStringLiteral("page_device_view"), QStringLiteral("location_accuracy_") + valueName(tier).toLower())
        .text();
}

std::optional<LocationAccuracyTier> toLocationAccuracyTier(const QString& text)
{
    for (LocationAccuracyTier tier : enumValues<LocationAccuracyTier>()) {
        if (valueName(tier).compare(text, Qt::CaseInsensitive) == 0)
            return tier;
    }
    return std::nullopt;
}

} // namespace zentavo
