#pragma once

#include "cloud/staged_writes.h"
#include "foundation/outcome.h"
#include "foundation/stream.h"
#include "model/ledger_transaction.h"
#include "services/account_collection.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace zentavo {

class CustomDateRange;
class FirestoreProvider;
class LogService;
class SelectedIdsSource;

// The selected account's ledger ("accounts"/a/"transactions"): the entries this program
// makes, and the live lists of pending, one-time and scheduled entries. Settling entries is
// the backend's work; nothing here changes a stored balance.
class TransactionService {
public:
    static constexpr int unprocessedLimit = 100;

    TransactionService(FirestoreProvider& provider, SelectedIdsSource& ids, LogService& log);

    // A new entry under a generated id when its id is empty, else update().
    [[nodiscard]] QCoro::Task<Outcome<void>> add(const LedgerTransaction& transaction);
    // Writes the keys of the entry's request form into its document, creating it when absent;
    // what only the backend writes ("result", "success", ...) stays.
    [[nodiscard]] QCoro::Task<Outcome<void>> update(const LedgerTransaction& transaction);
    // The same writes joined to a caller's batch or store transaction; nothing is staged
    // without an account.
    template <class Writes>
    [[nodiscard]] Outcome<void> add(const LedgerTransaction& transaction, StagedWrites<Writes>& writes) const;
    template <class Writes>
    [[nodiscard]] Outcome<void> update(
        const LedgerTransaction& transaction, StagedWrites<Writes>& writes) const;
    // Deletes the entry with the id; refused without an account.
    [[nodiscard]] QCoro::Task<Outcome<void>> remove(const QString& id);

    // One-time entries the backend has not applied yet: a stored null "doneAt" and a stored
    // empty "recurringCalendars", at most unprocessedLimit.
    std::optional<Stream<QList<LedgerTransaction>>> unprocessedTransactions() const;
    std::optional<Stream<QList<LedgerTransaction>>> transactionTableStream(
        const std::optional<QString>& avatarId, const CustomDateRange& dateRange,
        const QList<ConcreteType>& concreteTypes, int limit) const;
    std::optional<Stream<QList<LedgerTransaction>>> transactionRecurrentTableStream(
        const std::optional<QString>& avatarId, const QList<ConcreteType>& concreteTypes, int limit) const;

private:
    std::optional<Stream<QList<LedgerTransaction>>> records(
        const QString& methodName, const std::optional<Query>& query) const;

    LogService& log_;
    AccountCollection collection_;
};

} // namespace zentavo
