/*
 * Writes and streams the bonuses of the selected account. Each method asks the collection for its
 * current state when called and passes it to a shared helper together with a small function that
 * does the actual store call. The direct writes return the helper's task, while the staged
 * overloads only add to the caller's batch or transaction and leave committing to the caller. The
 * stream turns each document into a Bonus from its id and data.
 */
#include "services/bonus_service.h"

#include "cloud/document_database.h"
#include "cloud/firestore_provider.h"
#include "services/record_stream.h"
#include "services/service_writes.h"

namespace zentavo {

namespace {
const QString bonusServiceClassName = QStringLiteral("BonusService");
} // namespace

BonusService::BonusService(FirestoreProvider& provider, SelectedIdsSource& ids, LogService& log)
    : log_(log)
    , collection_(provider.firestore(), ids, QStringLiteral("bonuses"))
{
}

// Not a coroutine itself: it returns the task that the helper makes. Calling doc() without an id
// is what makes this a new document rather than an overwrite.
QCoro::Task<Outcome<void>> BonusService::add(const Bonus& bonus)
{
    return ServiceWrites::onCollection(collection_.current(), log_, bonusServiceClassName,
        QStringLiteral("add bonus"),
        [&](const CollectionReference& bonuses) { return bonuses.doc().set(bonus.forRequest()); });
}

QCoro::Task<Outcome<void>> BonusService::update(const QString& id, const DocumentMap& fields)
{
    return ServiceWrites::onCollection(collection_.current(), log_, bonusServiceClassName,
        QStringLiteral("update"),
        [&](const CollectionReference& bonuses) { return bonuses.doc(id).update(fields); });
}

QCoro::Task<Outcome<void>> BonusService::remove(const QString& id)
{
    return ServiceWrites::onCollection(collection_.current(), log_, bonusServiceClassName,
        QStringLiteral("delete"),
        [&](const CollectionReference& bonuses) { return bonuses.doc(id).remove(); });
}

// The template bodies live in this source file, so callers in other files can link only against
// the instantiations listed further down.
template <class Writes>
Outcome<void> BonusService::add(const Bonus& bonus, StagedWrites<Writes>& writes) const
{
    // The result is an immediate Outcome, not a task, and it tells nothing about the later commit.
    return ServiceWrites::stagedOn(collection_.current(),
        [&](const CollectionReference& bonuses) { writes.set(bonuses.doc(), bonus.forRequest()); });
}

template <class Writes>
Outcome<void> BonusService::update(
    const QString& id, const DocumentMap& fields, StagedWrites<Writes>& writes) const
{
    return ServiceWrites::stagedOn(collection_.current(),
        [&](const CollectionReference& bonuses) { writes.update(bonuses.doc(id), fields); });
}

template <class Writes>
Outcome<void> BonusService::remove(const QString& id, StagedWrites<Writes>& writes) const
{
    return ServiceWrites::stagedOn(
        collection_.current(), [&](const CollectionReference& bonuses) { writes.remove(bonuses.doc(id)); });
}

// One instantiation for each pairing of a staged method with WriteBatch or Transaction. A new
// staged method, or another kind of Writes, needs its own lines here, or its callers fail to link.
template Outcome<void> BonusService::add(const Bonus&, StagedWrites<WriteBatch>&) const;
template Outcome<void> BonusService::add(const Bonus&, StagedWrites<Transaction>&) const;
template Outcome<void> BonusService::update(
    const QString&, const DocumentMap&, StagedWrites<WriteBatch>&) const;
template Outcome<void> BonusService::update(
    const QString&, const DocumentMap&, StagedWrites<Transaction>&) const;
template Outcome<void> BonusService::remove(const QString&, StagedWrites<WriteBatch>&) const;
template Outcome<void> BonusService::remove(const QString&, StagedWrites<Transaction>&) const;

std::optional<Stream<QList<Bonus>>> BonusService::bonusesStream() const
{
    // The optional is passed through from the helper, so callers must check it before listening.
    return RecordStream::live<Bonus>(QStringLiteral("BonusService.bonusesStream"), collection_.current(),
        [](const DocumentSnapshot& document) {
            return Bonus::fromDocumentSnapshot(document.id(), document.data());
        },
        { &log_, bonusServiceClassName, QStringLiteral("bonusesStream"), true });
}

} // namespace zentavo
