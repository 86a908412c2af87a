#pragma once

#include "cloud/collection_reference.h"
#include "foundation/outcome.h"
#include "foundation/stream.h"
#include "foundation/unlocked_goal_status.h"
#include "model/goal.h"
#include "model/unlocked_goal.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace zentavo {

class DocumentDatabase;
class DocumentSnapshot;
class FirestoreProvider;
class GoalService;
class LogService;
class SelectedIdsSource;
class TimeService;
class Transaction;
class TransactionService;

// The selected account's redemptions of goals ("accounts"/a/"unlocked_goals") and their life:
// a child unlocks a goal with gems, a parent approves or rejects it, marks it handed over or
// takes that mark back. Each step is one store transaction that reads the stored state first,
// so the gems, the goal's count and the redemption move together or not at all.
class UnlockedGoalService {
public:
    // Makes the random version-4 ids of new entries and redemptions.
    using IdMaker = std::function<QString()>;

    UnlockedGoalService(FirestoreProvider& provider, SelectedIdsSource& ids, IdMaker newId,
        TransactionService& transactions, const TimeService& time, LogService& log, GoalService& goals);

    // The whole collection, live; unreadable documents are logged and left out. Nothing
    // without an account.
    std::optional<Stream<QList<UnlockedGoal>>> unlockedGoalsStream() const;
    // A new redemption under a generated id (the record's own id is not used).
    [[nodiscard]] QCoro::Task<Outcome<void>> add(const UnlockedGoal& unlockedGoal);
    // Only the given fields of redemption {id}.
    [[nodiscard]] QCoro::Task<Outcome<void>> update(const QString& id, const DocumentMap& fields);
    // Read once; nothing without an account, for a missing or unreadable document, or when
    // the read fails (logged).
    QCoro::Task<std::optional<UnlockedGoal>> getUnlockedGoal(const QString& id);

    // The child pays the goal's cost in gems, the stored goal has one redemption less and a
    // redemption waits for approval: all three or nothing. Refused (failed-precondition, the
    // reason in the message) without an account, for a goal without id, with a negative cost,
    // with no redemption left or not offered to the child, as stored at the time of writing.
    [[nodiscard]] QCoro::Task<Outcome<UnlockedGoal>> unlockGoal(const Goal& goal, const QString& avatarId);

    // Each step acts only from the states it is offered in and gives true; without an
    // account, for an unknown id or from another state it gives false and writes nothing.
    [[nodiscard]] QCoro::Task<Outcome<bool>> approveUnlockedGoal(const QString& id);
    [[nodiscard]] QCoro::Task<Outcome<bool>> provideUnlockedGoal(const QString& id);
    [[nodiscard]] QCoro::Task<Outcome<bool>> undoProvidedGoal(const QString& id);
    // Also refunds the cost in gems, in the same write, made by the given parent.
    [[nodiscard]] QCoro::Task<Outcome<bool>> rejectUnlockedGoal(
        const QString& id, const std::optional<QString>& parentAvatarId);

private:
    enum class Step { Approve, Provide, Undo, Reject };

    std::optional<CollectionReference> collection() const;
    QCoro::Task<Outcome<bool>> move(QString id, Step step, std::optional<QString> parentAvatarId);
    QCoro::Task<Outcome<bool>> stageMove(Transaction& transaction, DocumentReference document, Step step,
        std::optional<QString> parentAvatarId, QString accountId, QString refundId);
    QCoro::Task<Outcome<UnlockedGoal>> stageUnlock(Transaction& transaction, DocumentReference goalDocument,
        DocumentReference redemptionDocument, QString avatarId, QString accountId, QString paymentId);
    UnlockedGoal read(const DocumentSnapshot& document) const;

    std::shared_ptr<DocumentDatabase> database_;
    SelectedIdsSource& ids_;
    IdMaker newId_;
    TransactionService& transactions_;
    const TimeService& time_;
    LogService& log_;
    GoalService& goals_;
};

} // namespace zentavo
