/*
 * Maps each of a mode's two web lists to its document keys, its title and its colour. The
 * functions hold no state and test for BLOCKED alone, so a value added to the enum would be
 * treated as ALLOWED until it gets a branch here.
 */
#include "ui/modes/web_domains_view_type.h"

#include "foundation/loc_key.h"
#include "widgets/theme/kit_palette.h"

namespace zentavo::WebDomainsViewTypes {

QString domainsKey(WebDomainsViewType type)
{
    return type == WebDomainsViewType::BLOCKED ? QStringLiteral("webBlockedDomains")
                                               : QStringLiteral("webAllowedDomains");
}

QString categoriesKey(WebDomainsViewType type)
{
    return type == WebDomainsViewType::BLOCKED ? QStringLiteral("webBlockedCategories")
                                               : QStringLiteral("webAllowedCategories");
}

QString title(WebDomainsViewType type)
{
    // The text is looked up when called, not kept.
    return LocKey(QStringLiteral("mode_web"),
        type == WebDomainsViewType::BLOCKED ? QStringLiteral("blocked_websites_title")
                                            : QStringLiteral("allowed_websites_title"))
        .text();
}

QColor colour(WebDomainsViewType type)
{
    // Resolved through the palette at call time.
    return KitPalette::color(
        type == WebDomainsViewType::BLOCKED ? KitPalette::errorRed : KitPalette::accentBlue);
}

} // namespace zentavo::WebDomainsViewTypes
