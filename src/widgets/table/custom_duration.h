#pragma once

#include "widgets/table/duration_type.h"

#include <QString>

#include <chrono>
#include <optional>

namespace zentavo {

// The value of a duration filter: inclusive bounds in one unit.
class CustomDuration {
public:
    struct Changes {
        std::optional<qint64> min {};
        std::optional<qint64> max {};
        std::optional<DurationType> durationType {};
    };

    CustomDuration() = default;
    CustomDuration(qint64 min, qint64 max, DurationType durationType)
        : min_(min)
        , max_(max)
        , durationType_(durationType)
    {
    }

    qint64 min() const { return min_; }
    qint64 max() const { return max_; }
    DurationType durationType() const { return durationType_; }
    CustomDuration copyWith(Changes changes) const;

    // The bound as a length of time in the unit; zero for ANY.
    std::chrono::milliseconds minAsDuration() const { return asDuration(min_); }
    std::chrono::milliseconds maxAsDuration() const { return asDuration(max_); }

    // "1-2 MINS".
    QString toString() const;

    bool operator==(const CustomDuration&) const = default;

private:
    std::chrono::milliseconds asDuration(qint64 amount) const;

    qint64 min_ = 0;
    qint64 max_ = 0;
    DurationType durationType_ = DurationType::ANY;
};

} // namespace zentavo
