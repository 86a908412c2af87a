#pragma once

#include "foundation/document_map.h"
#include "foundation/timestamp.h"

#include <QString>
#include <optional>

namespace zentavo {

// The step-count reward state kept on activities and daily summaries; the program only
// reads, carries and writes it back.
class StepsReward {
public:
    struct Changes {
        std::optional<qint64> totalSteps {};
        std::optional<qint64> convertedSteps {};
        std::optional<qint64> tokens {};
        std::optional<Timestamp> updatedAt {};
    };

    StepsReward() = default;
    StepsReward(qint64 totalSteps, qint64 convertedSteps, qint64 tokens, std::optional<Timestamp> updatedAt);

    qint64 totalSteps() const { return totalSteps_; }
    qint64 convertedSteps() const { return convertedSteps_; }
    qint64 tokens() const { return tokens_; }
    const std::optional<Timestamp>& updatedAt() const { return updatedAt_; }

    // Absent or null counts read 0; a count that is not a whole number is a TypeError, and so
    // is an "updatedAt" that is neither a timestamp nor null.
    static StepsReward fromJson(const DocumentMap& map);
    DocumentMap forRequest() const;
    DocumentMap toJson() const { return forRequest(); }

    StepsReward copyWith(Changes changes) const;

    QString toString() const;
    // The three counts; the time of the last update does not take part.
    bool operator==(const StepsReward& other) const;

private:
    qint64 totalSteps_ = 0;
    qint64 convertedSteps_ = 0;
    qint64 tokens_ = 0;
    std::optional<Timestamp> updatedAt_;
};

size_t qHash(const StepsReward& reward, size_t seed = 0);

// Value streams also see a new update time.
bool streamEquals(const StepsReward& a, const StepsReward& b);

} // namespace zentavo
