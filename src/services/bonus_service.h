#pragma once

#include "cloud/staged_writes.h"
#include "foundation/document_map.h"
#include "foundation/outcome.h"
#include "foundation/stream.h"
#include "model/bonus.h"
#include "services/account_collection.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace zentavo {

class FirestoreProvider;
class LogService;
class SelectedIdsSource;

// The selected account's bonuses ("accounts"/a/"bonuses"). Every write gives its
// pending outcome; without an account it is refused and nothing is written.
class BonusService {
public:
    BonusService(FirestoreProvider& provider, SelectedIdsSource& ids, LogService& log);

    // A new document under a generated id.
    [[nodiscard]] QCoro::Task<Outcome<void>> add(const Bonus& bonus);
    // Only the given fields of document {id}.
    [[nodiscard]] QCoro::Task<Outcome<void>> update(const QString& id, const DocumentMap& fields);
    [[nodiscard]] QCoro::Task<Outcome<void>> remove(const QString& id);
    // The same writes joined to a caller's batch or store transaction; nothing is staged
    // without an account.
    template <class Writes>
    [[nodiscard]] Outcome<void> add(const Bonus& bonus, StagedWrites<Writes>& writes) const;
    template <class Writes>
    [[nodiscard]] Outcome<void> update(
        const QString& id, const DocumentMap& fields, StagedWrites<Writes>& writes) const;
    template <class Writes>
    [[nodiscard]] Outcome<void> remove(const QString& id, StagedWrites<Writes>& writes) const;

    // The whole collection, live; unreadable documents and stream errors are logged and left
    // out. Nothing without an account.
    std::optional<Stream<QList<Bonus>>> bonusesStream() const;

private:
    LogService& log_;
    AccountCollection collection_;
};

} // namespace zentavo
