/*
 * Holds one child's counts and optional avatar id as a value that is read through const accessors.
 * A new count is made by copying, not by changing the object, and equality covers each field, so
 * two agendas with the same id and numbers compare equal.
 */
#pragma once

#include <QString>
#include <optional>

namespace zentavo {

// Today's activity counts of one child, computed by the state hub; never stored.
class ActivitiesAgenda {
public:
    struct Fields {
        std::optional<QString> avatarId {};
        qint64 toApprove = 0;
        qint64 forApproval = 0;
        qint64 rejected = 0;
        qint64 outstanding = 0;
        qint64 completed = 0;

        bool operator==(const Fields&) const = default;
    };

    // avatarId and toApprove always stay.
    struct Changes {
        std::optional<qint64> completed {};
        std::optional<qint64> forApproval {};
        std::optional<qint64> outstanding {};
        std::optional<qint64> rejected {};
    };

    explicit ActivitiesAgenda(Fields fields)
        : f_(std::move(fields))
    {
    }

    const Fields& fields() const { return f_; }

    ActivitiesAgenda copyWith(Changes c) const
    {
        Fields f = f_;
        // An unset change keeps the old count, while a set 0 replaces it: with completed at 3 and
        // a change of 0, the copy holds 0.
        f.completed = c.completed.value_or(f.completed);
        f.forApproval = c.forApproval.value_or(f.forApproval);
        f.outstanding = c.outstanding.value_or(f.outstanding);
        f.rejected = c.rejected.value_or(f.rejected);
        return ActivitiesAgenda(std::move(f));
    }

    bool operator==(const ActivitiesAgenda&) const = default;

private:
    Fields f_;
};

} // namespace zentavo
