/*
 * Stores redemptions of goals and takes them from unlock through approval and hand-over to
 * rejection. unlockGoal and the four step methods build a body that runs inside a database
 * transaction: stageUnlock or stageMove reads the stored document first, decides on that state and
 * only then stages writes, ledger entry included. Ids are drawn before the transaction starts and
 * passed in. Redemption statuses are checked only in stageMove; add and update write what they are
 * given.
 */
#include "services/unlocked_goal_service.h"

#include "cloud/document_database.h"
#include "cloud/firestore_provider.h"
#include "cloud/store_error.h"
#include "foundation/enum_traits.h"
#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "foundation/string_extensions.h"
#include "foundation/time_service.h"
#include "model/ledger_transaction.h"
#include "services/account_collection.h"
#include "services/goal_service.h"
#include "services/record_stream.h"
#include "services/service_writes.h"
#include "services/transaction_service.h"

#include <exception>

namespace zentavo {

namespace {

const QString unlockedGoalServiceClassName = QStringLiteral("UnlockedGoalService");
const QString transactionPages = QStringLiteral("transaction_pages");

// Builds the error for a rule that is not met. Returned from a transaction body, it makes the
// whole unlock fail instead of leaving part of it staged.
Error refusal(const QString& reason)
{
    return StoreError::make(QString::fromLatin1(StoreErrorCode::failedPrecondition), reason);
}

// A one-time ledger entry of gems for one child.
LedgerTransaction gemsEntry(const QString& id, const QString& accountId, const QString& action,
    const QString& avatarId, const Timestamp& now, const std::optional<QString>& createdBy,
    const QString& description, qint64 gems)
{
    // The amount is passed as a positive number for payments and refunds alike; the action tells
    // the direction. A goal of 50 gems gives "gems-remove" with 50 when unlocked and "gems-add"
    // with 50 when rejected.
    LedgerTransaction::Fields fields;
    fields.accountId = accountId;
    fields.action = action;
    fields.avatarMap = DocumentMap { { avatarId, QString() } };
    fields.avatarId = avatarId;
    fields.createdAt = now;
    fields.createdByAvatarId = createdBy;
    fields.description = description;
    // Gems are the second of the four amounts and the others stay zero. The conversion to double
    // is exact for whole numbers up to 2^53.
    fields.given = ActivityReward(0, static_cast<double>(gems), 0, 0);
    return LedgerTransaction(id, std::move(fields));
}

} // namespace

UnlockedGoalService::UnlockedGoalService(FirestoreProvider& provider, SelectedIdsSource& ids, IdMaker newId,
    TransactionService& transactions, const TimeService& time, LogService& log, GoalService& goals)
    : database_(provider.firestore())
    , ids_(ids)
    , newId_(std::move(newId))
    , transactions_(transactions)
    , time_(time)
    , log_(log)
    , goals_(goals)
{
}

// Looked up anew on each call, so a change of the selected account takes effect with the next
// call. Callers must test the result before using it.
std::optional<CollectionReference> UnlockedGoalService::collection() const
{
    return AccountCollection::of(database_, ids_, QStringLiteral("unlocked_goals"));
}

// Can throw on a document that does not parse, so getUnlockedGoal and stageMove call it inside a
// try block.
UnlockedGoal UnlockedGoalService::read(const DocumentSnapshot& document) const
{
    return UnlockedGoal::fromDocumentSnapshot(document.id(), document.data(), time_.now());
}

std::optional<Stream<QList<UnlockedGoal>>> UnlockedGoalService::unlockedGoalsStream() const
{
    // The reader captures this, so the service has to outlive the stream.
    return RecordStream::live<UnlockedGoal>(QStringLiteral("UnlockedGoalService.unlockedGoalsStream"),
        collection(), [this](const DocumentSnapshot& document) { return read(document); },
        { &log_, unlockedGoalServiceClassName, QStringLiteral("unlockedGoalsStream"), false });
}

QCoro::Task<Outcome<void>> UnlockedGoalService::add(const UnlockedGoal& unlockedGoal)
{
    return ServiceWrites::onCollection(collection(), log_, unlockedGoalServiceClassName,
        QStringLiteral("add"), [&](const CollectionReference& redemptions) {
            return redemptions.doc().set(unlockedGoal.forRequest());
        });
}

// Does not look at the redemption's present status and moves no gems. A change of status that must
// obey the order of steps belongs in the step methods below.
QCoro::Task<Outcome<void>> UnlockedGoalService::update(const QString& id, const DocumentMap& fields)
{
    return ServiceWrites::onCollection(collection(), log_, unlockedGoalServiceClassName,
        QStringLiteral("update"),
        [&](const CollectionReference& redemptions) { return redemptions.doc(id).update(fields); });
}

QCoro::Task<std::optional<UnlockedGoal>> UnlockedGoalService::getUnlockedGoal(const QString& id)
{
    const std::optional<CollectionReference> redemptions = collection();
    if (!redemptions) {
        co_return std::nullopt;
    }
    // A failed read is logged, while a missing document is an ordinary answer and gives nothing
    // silently.
    const Outcome<DocumentSnapshot> snapshot = co_await redemptions->doc(id).get();
    if (!snapshot.ok()) {
        log_.error(snapshot.error().message(),
            ServiceWrites::logInfo(unlockedGoalServiceClassName, QStringLiteral("getUnlockedGoal")));
        co_return std::nullopt;
    }
    if (!snapshot.value().exists()) {
        co_return std::nullopt;
    }
    try {
        co_return read(snapshot.value());
    } catch (const std::exception& e) {
        log_.error(QString::fromUtf8(e.what()),
            ServiceWrites::logInfo(unlockedGoalServiceClassName, QStringLiteral("getUnlockedGoal")));
        co_return std::nullopt;
    }
}

QCoro::Task<Outcome<UnlockedGoal>> UnlockedGoalService::unlockGoal(const Goal& goal, const QString& avatarId)
{
    // Two collections take part: the goal is read and counted down in one, the redemption is
    // created in the other. Without either of them there is nothing to write to.
    const std::optional<CollectionReference> redemptions = collection();
    const std::optional<CollectionReference> goals = goals_.collection();
    if (!redemptions || !goals) {
        co_return ServiceWrites::noAccount();
    }
    // Checked on the caller's copy before anything is read or written.
    if (!goal.id() || goal.id()->isEmpty()) {
        co_return refusal(QStringLiteral("The goal is not stored"));
    }
    if (goal.cost() < 0) {
        co_return refusal(QStringLiteral("The goal's cost is negative"));
    }
    if (goal.fields().maxRedemptions < 1) {
        co_return refusal(QStringLiteral("No redemption of the goal is left"));
    }
    const DocumentReference goalDocument = goals->doc(*goal.id());
    // The redemption's document and the payment's id are fixed before the transaction. If the
    // store runs the body again after a conflict, it stages the same two documents rather than new
    // ones.
    const DocumentReference redemptionDocument = redemptions->doc(newId_());
    const QString accountId = AccountCollection::selectedAccountId(ids_);
    const QString paymentId = newId_();
    // Named, not a temporary of the awaited expression: the compiler mishandles those.
    std::function<QCoro::Task<Outcome<UnlockedGoal>>(Transaction&)> body =
        [this, goalDocument, redemptionDocument, avatarId, accountId, paymentId](Transaction& transaction) {
            return stageUnlock(transaction, goalDocument, redemptionDocument, avatarId, accountId, paymentId);
        };
    // The lambda is no coroutine itself: it hands copies of its captures to stageUnlock, whose
    // by-value parameters keep them alive across the suspension. Only the transaction is passed by
    // reference.
    QCoro::Task<Outcome<UnlockedGoal>> run = database_->runTransaction<UnlockedGoal>(std::move(body));
    const Outcome<UnlockedGoal> outcome = co_await std::move(run);
    // Refusals from stageUnlock arrive here as failed outcomes and are logged too; the early
    // returns above are not.
    if (!outcome.ok()) {
        log_.error(outcome.error().message(),
            ServiceWrites::logInfo(unlockedGoalServiceClassName, QStringLiteral("unlockGoal")));
    }
    co_return outcome;
}

// Runs inside the transaction and trusts only the stored goal, since the caller's copy may be out
// of date. The read has to come before the writes, as Firestore transactions demand. Every error
// return leaves before the redemption is staged.
QCoro::Task<Outcome<UnlockedGoal>> UnlockedGoalService::stageUnlock(Transaction& transaction,
    DocumentReference goalDocument, DocumentReference redemptionDocument, QString avatarId, QString accountId,
    QString paymentId)
{
    const Outcome<DocumentSnapshot> snapshot = co_await transaction.get(goalDocument);
    if (!snapshot.ok()) {
        co_return snapshot.error();
    }
    if (!snapshot.value().exists()) {
        co_return refusal(QStringLiteral("The goal no longer exists"));
    }
    // Declared outside the try block because the checks and writes below need it after parsing.
    std::optional<Goal> stored;
    try {
        stored = Goal::fromDocumentSnapshot(goalDocument.id(), snapshot.value().data());
    } catch (const std::exception& e) {
        co_return refusal(QStringLiteral("The goal cannot be read: ") + QString::fromUtf8(e.what()));
    }
    // Read in this transaction, so two children after the last redemption cannot both get it: the
    // first unlock writes 1 - 1 = 0, and the second then finds 0 and is refused.
    const qint64 left = stored->fields().maxRedemptions;
    if (left < 1) {
        co_return refusal(QStringLiteral("No redemption of the goal is left"));
    }
    if (!stored->fields().linkedAvatars.contains(avatarId)) {
        co_return refusal(QStringLiteral("The goal is not offered to this child"));
    }
    // One instant serves the payment and the redemption, so their times agree exactly.
    const Timestamp now = time_.now();
    const QString description = StringExtensions::inject(
        LocKey(transactionPages, QStringLiteral("unlock_goal")).text(), stored->displayName());
    // The price and the name in the description come from the stored goal, so a price changed
    // since the caller loaded it is charged as it is now. The child is both the one who pays and
    // the creator of the entry.
    const LedgerTransaction payment = gemsEntry(paymentId, accountId, QStringLiteral("gems-remove"), avatarId,
        now, avatarId, description, stored->cost());
    // Only staged here; it is written together with the goal's count and the redemption when the
    // transaction commits.
    if (Outcome<void> staged = transactions_.add(payment, transaction); !staged.ok()) {
        co_return staged.error();
    }
    // Only the count: edits of the goal's other fields made meanwhile stay.
    transaction.update(goalDocument, DocumentMap { { QStringLiteral("maxRedemptions"), left - 1 } });
    // Keeps the payment's id, which ties the redemption to its ledger entry.
    const UnlockedGoal redemption
        = UnlockedGoal::fromGoal(*stored, avatarId, redemptionDocument.id(), now, paymentId);
    transaction.set(redemptionDocument, redemption.forRequest());
    co_return redemption;
}

// waiting_approval becomes approved_not_received.
QCoro::Task<Outcome<bool>> UnlockedGoalService::approveUnlockedGoal(const QString& id)
{
    return move(id, Step::Approve, std::nullopt);
}

// approved_not_received becomes received.
QCoro::Task<Outcome<bool>> UnlockedGoalService::provideUnlockedGoal(const QString& id)
{
    return move(id, Step::Provide, std::nullopt);
}

// received goes back to approved_not_received; the approval itself stays.
QCoro::Task<Outcome<bool>> UnlockedGoalService::undoProvidedGoal(const QString& id)
{
    return move(id, Step::Undo, std::nullopt);
}

// The only step that also writes to the ledger, and the only one that uses the parent's id.
QCoro::Task<Outcome<bool>> UnlockedGoalService::rejectUnlockedGoal(
    const QString& id, const std::optional<QString>& parentAvatarId)
{
    return move(id, Step::Reject, parentAvatarId);
}

// Shared path of the four steps. It takes its arguments by value because the callers return the
// task without awaiting it, so references to their parameters could end before the coroutine does.
QCoro::Task<Outcome<bool>> UnlockedGoalService::move(
    QString id, Step step, std::optional<QString> parentAvatarId)
{
    const std::optional<CollectionReference> redemptions = collection();
    if (!redemptions) {
        co_return false;
    }
    const DocumentReference document = redemptions->doc(id);
    const QString accountId = AccountCollection::selectedAccountId(ids_);
    // Only a rejection creates a ledger entry, so only then is an id drawn. Drawn here, it stays
    // the same if the body is run again.
    const QString refundId = step == Step::Reject ? newId_() : QString();
    std::function<QCoro::Task<Outcome<bool>>(Transaction&)> body
        = [this, document, step, parentAvatarId, accountId, refundId](Transaction& transaction) {
              return stageMove(transaction, document, step, parentAvatarId, accountId, refundId);
          };
    QCoro::Task<Outcome<bool>> run = database_->runTransaction<bool>(std::move(body));
    const Outcome<bool> outcome = co_await std::move(run);
    // A step that does not apply gives a successful outcome holding false, so it is not logged;
    // only real errors are.
    if (!outcome.ok()) {
        // Indexed by the value of Step, so the names must stand in the same order as the
        // enumerators. A new step needs an entry here as well.
        static const QString methodNames[]
            = { QStringLiteral("approveUnlockedGoal"), QStringLiteral("provideUnlockedGoal"),
                  QStringLiteral("undoProvidedGoal"), QStringLiteral("rejectUnlockedGoal") };
        log_.error(outcome.error().message(),
            ServiceWrites::logInfo(unlockedGoalServiceClassName, methodNames[static_cast<int>(step)]));
    }
    co_return outcome;
}

// Decides from the status stored at this moment, so of two identical approvals the second finds
// approved_not_received and gives false. Each false return happens before anything is staged.
QCoro::Task<Outcome<bool>> UnlockedGoalService::stageMove(Transaction& transaction,
    DocumentReference document, Step step, std::optional<QString> parentAvatarId, QString accountId,
    QString refundId)
{
    const Outcome<DocumentSnapshot> snapshot = co_await transaction.get(document);
    if (!snapshot.ok()) {
        co_return snapshot.error();
    }
    if (!snapshot.value().exists()) {
        co_return false;
    }
    std::optional<UnlockedGoal> redemption;
    try {
        redemption = read(snapshot.value());
    } catch (const std::exception& e) {
        log_.error(QString::fromUtf8(e.what()),
            ServiceWrites::logInfo(unlockedGoalServiceClassName, QStringLiteral("move")));
        co_return false;
    }
    const UnlockedGoalStatus from = redemption->status();
    // The same instant in two forms: the plain one for the ledger entry, the wrapped one for the
    // document's fields.
    const Timestamp nowTime = time_.now();
    const DocumentValue now(nowTime);
    // A null written to a time field clears it, so the times that remain match the status.
    const DocumentValue none(nullptr);
    const QString status = QStringLiteral("status");
    const QString updatedAt = QStringLiteral("updatedAt");
    const QString approvedAt = QStringLiteral("approvedAt");
    const QString receivedAt = QStringLiteral("receivedAt");
    const QString rejectedAt = QStringLiteral("rejectedAt");
    DocumentMap fields;
    switch (step) {
    case Step::Approve:
        if (from != UnlockedGoalStatus::waiting_approval) {
            co_return false;
        }
        fields = { { status, valueName(UnlockedGoalStatus::approved_not_received) }, { updatedAt, now },
            { approvedAt, now }, { receivedAt, none }, { rejectedAt, none } };
        break;
    case Step::Provide:
        if (from != UnlockedGoalStatus::approved_not_received) {
            co_return false;
        }
        // approvedAt is not named and so keeps the time of the approval; Undo leaves it alone for
        // the same reason.
        fields = { { status, valueName(UnlockedGoalStatus::received) }, { updatedAt, now },
            { receivedAt, now }, { rejectedAt, none } };
        break;
    case Step::Undo:
        if (from != UnlockedGoalStatus::received) {
            co_return false;
        }
        fields = { { status, valueName(UnlockedGoalStatus::approved_not_received) }, { updatedAt, now },
            { receivedAt, none }, { rejectedAt, none } };
        break;
    case Step::Reject: {
        // A received goal cannot be rejected directly: the hand-over has to be undone first, which
        // brings it back to approved_not_received.
        if (from != UnlockedGoalStatus::waiting_approval
            && from != UnlockedGoalStatus::approved_not_received) {
            co_return false;
        }
        const UnlockedGoal::Fields& f = redemption->fields();
        const QString description = StringExtensions::inject(
            LocKey(transactionPages, QStringLiteral("was_rejected")).text(), f.name);
        // Refunds the cost recorded in the redemption, not the goal's present price. If the goal
        // cost 50 when unlocked and costs 80 now, 50 gems go back to the child named in the
        // redemption.
        const LedgerTransaction refund = gemsEntry(refundId, accountId, QStringLiteral("gems-add"),
            f.avatarId, nowTime, parentAvatarId, description, f.cost);
        // Leaving here skips the update below, so the status cannot become rejected without its
        // refund.
        if (Outcome<void> staged = transactions_.add(refund, transaction); !staged.ok()) {
            co_return staged.error();
        }
        fields = { { status, valueName(UnlockedGoalStatus::rejected) }, { updatedAt, now },
            { approvedAt, none }, { receivedAt, none }, { rejectedAt, now } };
        break;
    }
    }
    // Reached only when a case has filled the fields; whatever it did not name stays as stored.
    transaction.update(document, fields);
    co_return true;
}

} // namespace zentavo
