#pragma once

#include "foundation/document_map.h"
#include "foundation/timestamp.h"
#include "foundation/unlocked_goal_status.h"

#include <QString>
#include <optional>

namespace zentavo {

class Goal;

// One redemption of a goal by one child ("accounts"/a/"unlocked_goals"/id), with a copy of
// the goal as it was when unlocked.
class UnlockedGoal {
public:
    struct Fields {
        QString name {};
        QString description {};
        QString avatarId {};
        qint64 cost = 0;
        std::optional<QString> img {};
        QString goalId {};
        QString transactionId {};
        UnlockedGoalStatus status = UnlockedGoalStatus::waiting_approval;
        Timestamp createdAt {};
        Timestamp updatedAt {};
        std::optional<Timestamp> approvedAt {};
        std::optional<Timestamp> receivedAt {};
        std::optional<Timestamp> rejectedAt {};

        bool operator==(const Fields&) const = default;
    };

    struct Changes {
        std::optional<QString> name {};
        std::optional<QString> description {};
        std::optional<QString> avatarId {};
        std::optional<qint64> cost {};
        std::optional<std::optional<QString>> img {};
        std::optional<QString> goalId {};
        std::optional<QString> transactionId {};
        std::optional<UnlockedGoalStatus> status {};
        std::optional<Timestamp> createdAt {};
        std::optional<Timestamp> updatedAt {};
        std::optional<std::optional<Timestamp>> approvedAt {};
        std::optional<std::optional<Timestamp>> receivedAt {};
        std::optional<std::optional<Timestamp>> rejectedAt {};
    };

    UnlockedGoal(QString id, Fields fields);

    // A status that is not a state's exact name reads waiting_approval; absent times read
    // `now`, the corrected current time. TypeError for the caller on values of another type.
    static UnlockedGoal fromDocumentSnapshot(
        const QString& documentId, const DocumentMap& data, const Timestamp& now);
    // A new redemption of a stored goal, waiting for approval.
    static UnlockedGoal fromGoal(const Goal& goal, const QString& avatarId, const QString& id,
        const Timestamp& timestamp, const QString& transactionId);
    DocumentMap forRequest() const;
    UnlockedGoal copyWith(Changes changes) const;

    const QString& id() const { return id_; }
    const Fields& fields() const { return f_; }
    UnlockedGoalStatus status() const { return f_.status; }

    QString toString() const;
    bool operator==(const UnlockedGoal& other) const { return id_ == other.id_ && f_ == other.f_; }

private:
    QString id_;
    Fields f_;
};

} // namespace zentavo
