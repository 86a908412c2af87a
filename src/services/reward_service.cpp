/*
 * Stores the rewards of the selected account and streams them live. Each write comes in two forms:
 * one goes to the store at once and gives a pending, logged outcome, the other is staged into the
 * caller's batch or transaction and takes effect with the caller's commit. Both forms ask for the
 * current collection when they are called and refuse the write when no account is selected.
 */
#include "services/reward_service.h"

#include "cloud/document_database.h"
#include "cloud/firestore_provider.h"
#include "services/record_stream.h"
#include "services/service_writes.h"

namespace zentavo {

namespace {
const QString rewardServiceClassName = QStringLiteral("RewardService");
} // namespace

RewardService::RewardService(FirestoreProvider& provider, SelectedIdsSource& ids, LogService& log)
    : log_(log)
    , collection_(provider.firestore(), ids, QStringLiteral("rewards"))
{
}

// The closure may capture by reference because onCollection runs it before returning; the pending
// task does not refer back to it. Calling doc() without an id picks a fresh one.
QCoro::Task<Outcome<void>> RewardService::add(const Reward& reward)
{
    return ServiceWrites::onCollection(collection_.current(), log_, rewardServiceClassName,
        QStringLiteral("add"),
        [&](const CollectionReference& rewards) { return rewards.doc().set(reward.forRequest()); });
}

QCoro::Task<Outcome<void>> RewardService::set(const QString& id, const Reward& reward)
{
    return ServiceWrites::onCollection(collection_.current(), log_, rewardServiceClassName,
        QStringLiteral("set"),
        [&](const CollectionReference& rewards) { return rewards.doc(id).set(reward.forRequest()); });
}

// Changes the given fields and leaves the others, where set writes the whole reward.
QCoro::Task<Outcome<void>> RewardService::update(const QString& id, const DocumentMap& fields)
{
    return ServiceWrites::onCollection(collection_.current(), log_, rewardServiceClassName,
        QStringLiteral("update"),
        [&](const CollectionReference& rewards) { return rewards.doc(id).update(fields); });
}

QCoro::Task<Outcome<void>> RewardService::remove(const QString& id)
{
    return ServiceWrites::onCollection(collection_.current(), log_, rewardServiceClassName,
        QStringLiteral("delete"),
        [&](const CollectionReference& rewards) { return rewards.doc(id).remove(); });
}

// Success here means that the write was staged, not stored. On a refusal the batch itself stays
// usable, so a caller that ignores the outcome would commit its other writes without this reward.
template <class Writes>
Outcome<void> RewardService::add(const Reward& reward, StagedWrites<Writes>& writes) const
{
    return ServiceWrites::stagedOn(collection_.current(),
        [&](const CollectionReference& rewards) { writes.set(rewards.doc(), reward.forRequest()); });
}

template <class Writes>
Outcome<void> RewardService::set(const QString& id, const Reward& reward, StagedWrites<Writes>& writes) const
{
    return ServiceWrites::stagedOn(collection_.current(),
        [&](const CollectionReference& rewards) { writes.set(rewards.doc(id), reward.forRequest()); });
}

template <class Writes>
Outcome<void> RewardService::update(
    const QString& id, const DocumentMap& fields, StagedWrites<Writes>& writes) const
{
    return ServiceWrites::stagedOn(collection_.current(),
        [&](const CollectionReference& rewards) { writes.update(rewards.doc(id), fields); });
}

template <class Writes>
Outcome<void> RewardService::remove(const QString& id, StagedWrites<Writes>& writes) const
{
    return ServiceWrites::stagedOn(
        collection_.current(), [&](const CollectionReference& rewards) { writes.remove(rewards.doc(id)); });
}

// The template bodies live in this source file, so other files can link just the combinations
// instantiated here. A further kind of writer needs its own line for each of the four methods.
template Outcome<void> RewardService::add(const Reward&, StagedWrites<WriteBatch>&) const;
template Outcome<void> RewardService::add(const Reward&, StagedWrites<Transaction>&) const;
template Outcome<void> RewardService::set(const QString&, const Reward&, StagedWrites<WriteBatch>&) const;
template Outcome<void> RewardService::set(const QString&, const Reward&, StagedWrites<Transaction>&) const;
template Outcome<void> RewardService::update(
    const QString&, const DocumentMap&, StagedWrites<WriteBatch>&) const;
template Outcome<void> RewardService::update(
    const QString&, const DocumentMap&, StagedWrites<Transaction>&) const;
template Outcome<void> RewardService::remove(const QString&, StagedWrites<WriteBatch>&) const;
template Outcome<void> RewardService::remove(const QString&, StagedWrites<Transaction>&) const;

std::optional<Stream<QList<Reward>>> RewardService::rewardsStream() const
{
    // The collection is looked up once, at the call, so the stream stays with the account selected
    // then; after a change of account the caller has to ask for a new stream.
    return RecordStream::live<Reward>(QStringLiteral("RewardService.rewardsStream"), collection_.current(),
        [](const DocumentSnapshot& document) {
            return Reward::fromDocumentSnapshot(document.id(), document.data());
        },
        { &log_, rewardServiceClassName, QStringLiteral("rewardsStream"), true });
}

} // namespace zentavo
