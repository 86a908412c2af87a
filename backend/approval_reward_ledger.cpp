/*
 * Brings the ledger in line with the present state of one activity. reconcile() works out which
 * rewards the activity earns now, reads the reward and reject entries already written for it, and
 * writes only the difference: a reward entry for what is earned but not recorded, a reject entry
 * for what is recorded but no longer earned. The entry ids carry the comparison, so a run that
 * finds nothing changed writes nothing and returns 0.
 */
#include "backend/approval_reward_ledger.h"

#include "backend/ledger_settlement.h"
#include "cloud/account_path.h"
#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "cloud/query.h"
#include "cloud/query_snapshot.h"
#include "foundation/clock_source.h"
#include "foundation/exception.h"
#include "model/activity.h"

#include <QHash>

namespace zentavo {

namespace {

// One avatar's share of the activity: what it earns now, or what an earlier entry gave it.
struct Grant {
    QString avatarId;
    QString avatarName;
    ActivityReward amounts;
};

// Prefix and suffix together make an entry's id. A reward and the reject that takes it back have
// the same suffix, which is how the two are matched.
QString rewardPrefix()
{
    return ApprovalRewardLedger::rewardAction + QLatin1Char('_');
}

QString rejectPrefix()
{
    return ApprovalRewardLedger::rejectAction + QLatin1Char('_');
}

// Builds an entry that is already carried out, with createdAt and doneAt taken from a single clock
// reading. The action tells a reward from a take-back; the amounts in "given" are passed on
// unchanged for both.
LedgerTransaction doneEntry(const QString& id, const QString& accountId, const QString& action,
    const QString& activityId, const QString& activityName, const Grant& grant)
{
    const Timestamp at = Timestamp::fromMillisecondsSinceEpoch(ClockSource::instance().nowMs());
    LedgerTransaction::Fields entry;
    entry.accountId = accountId;
    entry.action = action;
    entry.avatarMap = DocumentMap { { grant.avatarId, grant.avatarName } };
    entry.avatarId = grant.avatarId;
    entry.createdAt = at;
    entry.description = activityName;
    entry.given = grant.amounts;
    entry.doneAt = at;
    entry.success = true;
    entry.result = QStringLiteral("OK");
    // reconcile() finds its earlier entries by this field, so an entry without it would be
    // invisible to the next run.
    entry.meta.activityId = activityId;
    entry.meta.activityName = activityName;
    entry.concreteTypes = LedgerSettlement::kindsOf(grant.amounts);
    // What was applied, signed as the settled entries are: a taken-back reward reads negative.
    entry.resultPoints = LedgerTransaction(id, entry).recurentPoints(nullptr);
    return LedgerTransaction(id, entry);
}

} // namespace

QCoro::Task<Outcome<int>> ApprovalRewardLedger::reconcile(
    std::shared_ptr<DocumentDatabase> store, QString accountId, QString activityId)
{
    const Outcome<DocumentSnapshot> snapshot
        = co_await store->collection(account_path::collection(accountId, QStringLiteral("activities")))
              .doc(activityId)
              .get();
    if (!snapshot.ok()) {
        co_return snapshot.error();
    }
    // A deleted activity keeps what it earned.
    if (!snapshot.value().exists()) {
        co_return 0;
    }
    const Activity activity = Activity::fromDocumentSnapshot(activityId, snapshot.value().data());
    // Returns before any comparison, so an activity that yields only a placeholder does not have
    // its rewards taken back.
    if (activity.isPlaceholder()) {
        co_return 0;
    }
    const Activity::Fields& a = activity.fields();
    const QString name = activity.instance().fields().name;

    // What the activity's state earns now, by entry suffix.
    QHash<QString, Grant> earned;
    // When one of these conditions fails, nothing is earned, and rewards already given are taken
    // back further down.
    if (activity.status() == ActivityStatusEnum::approved && a.completedNoRewards != true && a.approvedAt) {
        const ActivityReward amounts(0, activity.totalGems(), 0, activity.totalTokens());
        if (amounts.tokens() != 0 || amounts.gems() != 0) {
            for (const auto& [avatarId, avatarName] : a.avatarMap) {
                // The approval time is part of the key, so a new approval is a new reward. With
                // activity a1 and avatar k7, approval at 1700 gives "a1_k7_1700"; if it is
                // withdrawn and given again at 1900, the key "a1_k7_1900" is rewarded and the old
                // one rejected.
                const QString suffix = activityId + QLatin1Char('_') + avatarId + QLatin1Char('_')
                    + QString::number(a.approvedAt->toMillisecondsSinceEpoch());
                earned.insert(suffix,
                    Grant { avatarId, avatarName.isText() ? avatarName.toText() : QString(), amounts });
            }
        }
    }

    const Outcome<QuerySnapshot> entries
        = co_await store->collection(LedgerSettlement::transactionsOf(accountId))
              .where(QStringLiteral("meta.activityId"), QueryOperator::Equal, activityId)
              .get();
    if (!entries.ok()) {
        co_return entries.error();
    }
    QHash<QString, Grant> rewarded;
    QSet<QString> rejected;
    for (const DocumentSnapshot& document : entries.value().documents()) {
        if (document.id().startsWith(rewardPrefix())) {
            try {
                const LedgerTransaction entry
                    = LedgerTransaction::fromDocumentSnapshot(document.id(), document.data());
                const QString avatarId = entry.avatarId().value_or(QString());
                // Keeps the amounts of the entry itself, so a take-back matches what was given
                // even if the activity's totals have changed since.
                rewarded.insert(document.id().mid(rewardPrefix().size()),
                    Grant { avatarId,
                        entry.fields().avatarMap.value(avatarId).isText()
                            ? entry.fields().avatarMap.value(avatarId).toText()
                            : QString(),
                        entry.given() });
            } catch (const Exception& e) {
                // One unreadable entry does not stop the others; it is left out of the rewards, so
                // no reject entry is made for it.
                qWarning(
                    "Reward entry %s cannot be read: %s", qPrintable(document.id()), qPrintable(e.message()));
            }
        } else if (document.id().startsWith(rejectPrefix())) {
            rejected.insert(document.id().mid(rejectPrefix().size()));
        }
    }

    int made = 0;
    for (auto it = earned.constBegin(); it != earned.constEnd(); ++it) {
        // Matched by key alone: changed totals under the same approval time write no second
        // reward.
        if (rewarded.contains(it.key())) {
            continue;
        }
        const Outcome<bool> written = co_await LedgerSettlement::recordDone(store,
            doneEntry(rewardPrefix() + it.key(), accountId, rewardAction, activityId, name, it.value()));
        if (!written.ok()) {
            // Entries written before the error stay, and a later run finds them by their ids and
            // goes on with the rest.
            co_return written.error();
        }
        made += written.value() ? 1 : 0;
    }
    for (auto it = rewarded.constBegin(); it != rewarded.constEnd(); ++it) {
        // A reward is taken back once; its reject entry, found under the same suffix, keeps later
        // runs from doing it again.
        if (earned.contains(it.key()) || rejected.contains(it.key())) {
            continue;
        }
        const Outcome<bool> written = co_await LedgerSettlement::recordDone(store,
            doneEntry(rejectPrefix() + it.key(), accountId, rejectAction, activityId, name, it.value()));
        if (!written.ok()) {
            co_return written.error();
        }
        // Counts only what recordDone() reports as true, for rewards and take-backs alike, so one
        // approval replaced by another can add 2 for each avatar.
        made += written.value() ? 1 : 0;
    }
    co_return made;
}

} // namespace zentavo
