#pragma once

#include "foundation/document_map.h"
#include "foundation/user_type.h"
#include "model/day.h"

#include <QDateTime>
#include <array>
#include <optional>

namespace zentavo {

// Seven days of time allowances, Monday to Sunday: a child's own limits or a mode's.
class Allowances {
public:
    struct Changes {
        std::optional<Day> mon {};
        std::optional<Day> tue {};
        std::optional<Day> wed {};
        std::optional<Day> thu {};
        std::optional<Day> fri {};
        std::optional<Day> sat {};
        std::optional<Day> sun {};
    };

    // Every day at the Day defaults.
    Allowances() = default;
    Allowances(Day mon, Day tue, Day wed, Day thu, Day fri, Day sat, Day sun);

    const Day& mon() const { return days_[0]; }
    const Day& tue() const { return days_[1]; }
    const Day& wed() const { return days_[2]; }
    const Day& thu() const { return days_[3]; }
    const Day& fri() const { return days_[4]; }
    const Day& sat() const { return days_[5]; }
    const Day& sun() const { return days_[6]; }

    // The day of the date-time's weekday, taken from the date-time as given.
    const Day& get(const QDateTime& dateTime) const;

    // The allowances a new profile of this role starts with.
    static Allowances getInstance(UserType type);

    // All seven day maps are required (TypeError when one is missing or not a map).
    static Allowances fromJson(const DocumentMap& map);
    DocumentMap forRequest() const;
    DocumentMap toJson() const { return forRequest(); }

    Allowances copyWith(Changes changes) const;

    QString toString() const;
    bool operator==(const Allowances&) const = default;

private:
    std::array<Day, 7> days_ {};
};

size_t qHash(const Allowances& allowances, size_t seed = 0);

} // namespace zentavo
