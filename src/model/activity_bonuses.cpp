/*
 * Converts a pair of extra amounts between document maps and typed values, reading and writing
 * under the same two keys.
 */
#include "model/activity_bonuses.h"

#include "foundation/document_value.h"
#include "foundation/parsing_utils.h"

namespace zentavo {

ActivityBonuses::ActivityBonuses(double additionalGems, double additionalTokens)
    : additionalGems_(additionalGems)
    , additionalTokens_(additionalTokens)
{
}

ActivityBonuses ActivityBonuses::fromJson(const DocumentMap& map)
{
    // A map holding just "additionalGems": 2.5 gives 2.5 gems and 0 tokens. No rounding is applied
    // here, unlike in ActivityReward::fromJson.
    return ActivityBonuses(ParsingUtils::parseDouble(map, QStringLiteral("additionalGems")),
        ParsingUtils::parseDouble(map, QStringLiteral("additionalTokens")));
}

DocumentMap ActivityBonuses::forRequest() const
{
    return DocumentMap { { QStringLiteral("additionalGems"), additionalGems_ },
        { QStringLiteral("additionalTokens"), additionalTokens_ } };
}

QString ActivityBonuses::toString() const
{
    return QStringLiteral("Bonuses{additionalGems: %1, additionalTokens: %2}")
        .arg(DocumentValue::doubleText(additionalGems_), DocumentValue::doubleText(additionalTokens_));
}

} // namespace zentavo
