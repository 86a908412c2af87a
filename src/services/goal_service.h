#pragma once

#include "cloud/collection_reference.h"
#include "cloud/staged_writes.h"
#include "foundation/outcome.h"
#include "foundation/stream.h"
#include "model/goal.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace zentavo {

class DocumentDatabase;
class FirestoreProvider;
class LogService;
class SelectedIdsSource;

// The selected account's goals ("accounts"/a/"goals"), the path made at each call. Every write
// gives its pending outcome; without an account it is refused and nothing is written.
class GoalService {
public:
    GoalService(FirestoreProvider& provider, SelectedIdsSource& ids, LogService& log);

    // The whole collection, live; unreadable documents are logged and left out. Nothing
    // without an account.
    std::optional<Stream<QList<Goal>>> goalsStream() const;
    // Replaces the goal's document whole; a goal without id gets a new document.
    [[nodiscard]] QCoro::Task<Outcome<void>> update(const Goal& goal);
    [[nodiscard]] QCoro::Task<Outcome<void>> remove(const QString& id);
    // The same writes joined to a caller's batch or store transaction; nothing is staged
    // without an account.
    template <class Writes>
    [[nodiscard]] Outcome<void> update(const Goal& goal, StagedWrites<Writes>& writes) const;
    template <class Writes>
    [[nodiscard]] Outcome<void> remove(const QString& id, StagedWrites<Writes>& writes) const;

    // "accounts"/{selected account}/"goals", or nothing without an account.
    std::optional<CollectionReference> collection() const;

private:
    std::shared_ptr<DocumentDatabase> database_;
    SelectedIdsSource& ids_;
    LogService& log_;
};

} // namespace zentavo
