#pragma once

#include "foundation/document_map.h"

#include <QString>
#include <optional>

namespace zentavo {

// A family's exchange rates: gems worth one unit of money, tokens worth one gem.
class RateOptions {
public:
    struct Changes {
        std::optional<qint64> gemsIntoOneMoney {};
        std::optional<qint64> tokensIntoOneGem {};
    };

    RateOptions(qint64 gemsIntoOneMoney, qint64 tokensIntoOneGem);

    qint64 gemsIntoOneMoney() const { return gemsIntoOneMoney_; }
    qint64 tokensIntoOneGem() const { return tokensIntoOneGem_; }

    // Both rates must be stored as whole numbers (TypeError for a real or a text).
    static RateOptions fromJson(const DocumentMap& map);
    DocumentMap toJson() const;
    RateOptions copyWith(Changes changes) const;

    QString toString() const;
    bool operator==(const RateOptions&) const = default;

private:
    qint64 gemsIntoOneMoney_;
    qint64 tokensIntoOneGem_;
};

} // namespace zentavo
