#pragma once

#include "foundation/document_map.h"

#include <QString>

namespace zentavo {

// The extra tokens and gems granted when an activity is approved with bonuses.
class ActivityBonuses {
public:
    ActivityBonuses() = default;
    ActivityBonuses(double additionalGems, double additionalTokens);

    double additionalGems() const { return additionalGems_; }
    double additionalTokens() const { return additionalTokens_; }

    // Each amount from its value's text form; 0 when absent, null or no number. Never fails.
    static ActivityBonuses fromJson(const DocumentMap& map);
    DocumentMap forRequest() const;
    DocumentMap toJson() const { return forRequest(); }

    QString toString() const;
    bool operator==(const ActivityBonuses&) const = default;

private:
    double additionalGems_ = 0;
    double additionalTokens_ = 0;
};

} // namespace zentavo
