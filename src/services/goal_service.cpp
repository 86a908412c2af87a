#include "services/goal_service.h"

#include "cloud/document_database.h"
#include "cloud/firestore_provider.h"
#include "services/account_collection.h"
#include "services/record_stream.h"
#include "services/service_writes.h"

namespace zentavo {

namespace {
const QString goalServiceClassName = QStringLiteral("GoalService");
} // namespace

GoalService::GoalService(FirestoreProvider& provider, SelectedIdsSource& ids, LogService& log)
    : database_(provider.firestore())
    , ids_(ids)
    , log_(log)
{
}

std::optional<CollectionReference> GoalService::collection() const
{
    return AccountCollection::of(database_, ids_, QStringLiteral("goals"));
}

std::optional<Stream<QList<Goal>>> GoalService::goalsStream() const
{
    return RecordStream::live<Goal>(QStringLiteral("GoalService.goalsStream"), collection(),
        [](const DocumentSnapshot& document) {
            return Goal::fromDocumentSnapshot(document.id(), document.data());
        },
        { &log_, goalServiceClassName, QStringLiteral("goalsStream"), false });
}

namespace {

// The goal's own document, or a new one for a goal without id.
DocumentReference documentOf(const CollectionReference& goals, const Goal& goal)
{
    const bool stored = goal.id() && !goal.id()->isEmpty();
    return stored ? goals.doc(*goal.id()) : goals.doc();
}

} // namespace

QCoro::Task<Outcome<void>> GoalService::update(const Goal& goal)
{
    return ServiceWrites::onCollection(collection(), log_, goalServiceClassName, QStringLiteral("update"),
        [&](const CollectionReference& goals) { return documentOf(goals, goal).set(goal.forRequest()); });
}

template <class Writes>
Outcome<void> GoalService::update(const Goal& goal, StagedWrites<Writes>& writes) const
{
    return ServiceWrites::stagedOn(collection(),
        [&](const CollectionReference& goals) { writes.set(documentOf(goals, goal), goal.forRequest()); });
}

template <class Writes>
Outcome<void> GoalService::remove(const QString& id, StagedWrites<Writes>& writes) const
{
    return ServiceWrites::stagedOn(
        collection(), [&](const CollectionReference& goals) { writes.remove(goals.doc(id)); });
}

template Outcome<void> GoalService::update(const Goal&, StagedWrites<WriteBatch>&) const;
template Outcome<void> GoalService::update(const Goal&, StagedWrites<Transaction>&) const;
template Outcome<void> GoalService::remove(const QString&, StagedWrites<WriteBatch>&) const;
template Outcome<void> GoalService::remove(const QString&, StagedWrites<Transaction>&) const;

QCoro::Task<Outcome<void>> GoalService::remove(const QString& id)
{
    return ServiceWrites::onCollection(collection(), log_, goalServiceClassName, QStringLiteral("delete"),
        [&](const CollectionReference& goals) { return goals.doc(id).remove(); });
}

} // namespace zentavo
