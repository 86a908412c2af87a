#pragma once

#include "model/activity_reward.h"
#include "model/ledger_transaction.h"
#include "widgets/table/cell_widget.h"

#include <QStringList>

#include <functional>

class QWidget;

namespace zentavo {

class Account;
class TimeService;
class TransactionService;
struct TransactionsScreenState;
struct TransactionsServices;
template <class T> class AdvancedTableWidget;
template <class T> class Stream;

// The first tab of the transactions screen: the one-time entries of a date window (the last
// seven days at first), newest first, with what each moved, whether the backend applied it and
// why it failed; filtered by type and by the client-side columns, searched and exported.
class TransactionHistoryTable {
public:
    TransactionHistoryTable() = delete;

    using HeaderActions = std::function<QWidget*(QWidget* parent)>;

    static AdvancedTableWidget<LedgerTransaction>* make(const TransactionsServices& services,
        const TransactionsScreenState* state, HeaderActions actions, QWidget* parent);

    // The amounts a row shows: those applied once the backend applied the entry, else those
    // it is meant to move.
    static ActivityReward displayed(const LedgerTransaction& transaction, const Account* account);
    // "label_pending", "label_success" or "label_failed" (page "global").
    static QString statusText(const LedgerTransaction& transaction);
    static QWidget* statusCell(const LedgerTransaction& transaction, QWidget* parent);
    static QStringList csvHeaders();
    static QStringList csvRow(const LedgerTransaction& transaction, const TransactionsScreenState& state);

    // The live list of one-time entries for the table's database filters: the "created"
    // range and the "type" filters; nothing without a range.
    static std::optional<Stream<QList<LedgerTransaction>>> query(const TransactionService& transactions,
        const std::optional<QString>& avatarId, const QList<TableFilter>& databaseFilters, int limit);
    // "created": the last seven days at first, newest first; its window can be changed but
    // not removed.
    static CellWidget<LedgerTransaction> createdColumn(const TimeService& time, double width);
    // The card of the narrow layout.
    static QWidget* card(
        const LedgerTransaction& transaction, const TransactionsScreenState& state, QWidget* parent);
};

} // namespace zentavo
