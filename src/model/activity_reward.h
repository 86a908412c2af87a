#pragma once

#include "foundation/document_map.h"

#include <QString>
#include <optional>

namespace zentavo {

// An amount in the four currencies of the family economy. The bank balance and the pocket
// money keep the misspelt keys they are stored under ("bancBalance", "poketMoney").
class ActivityReward {
public:
    struct Changes {
        std::optional<double> gems {};
        std::optional<double> poketMoney {};
        std::optional<double> tokens {};
    };

    ActivityReward() = default;
    ActivityReward(double bancBalance, double gems, double poketMoney, double tokens);

    double bancBalance() const { return bancBalance_; }
    double gems() const { return gems_; }
    double poketMoney() const { return poketMoney_; }
    double tokens() const { return tokens_; }

    // Each amount from its value's text form (0 when absent, null or no number), rounded to
    // one decimal, pocket money to two. Never fails.
    static ActivityReward fromJson(const DocumentMap& map);
    DocumentMap forRequest() const;
    DocumentMap toJson() const { return forRequest(); }

    // The bank balance always stays.
    ActivityReward copyWith(Changes changes) const;

    QString toString() const;
    bool operator==(const ActivityReward&) const = default;

private:
    double bancBalance_ = 0;
    double gems_ = 0;
    double poketMoney_ = 0;
    double tokens_ = 0;
};

size_t qHash(const ActivityReward& reward, size_t seed = 0);

} // namespace zentavo
