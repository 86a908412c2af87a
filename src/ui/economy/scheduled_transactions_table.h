#pragma once

#include "foundation/timestamp.h"
#include "model/calendar_status.h"
#include "model/ledger_transaction.h"

#include <QStringList>

#include <functional>

class QWidget;

namespace zentavo {

class TimeService;
struct TransactionsScreenState;
struct TransactionsServices;
template <class T> class AdvancedTableWidget;

// The second tab of the transactions screen: the recurring entries the backend carries out on
// their schedule, each with what one run moves, its schedule in words and dates, and whether
// the schedule is planned, active or expired (expired ones hidden at first). A manager opens
// a row to change or delete it in the exchange or change-balance dialog.
class ScheduledTransactionsTable {
public:
    ScheduledTransactionsTable() = delete;

    using HeaderActions = std::function<QWidget*(QWidget* parent)>;
    using OpenEntry = std::function<void(const LedgerTransaction&)>;

    // `openEntry` runs on a row tap (none: rows are not tappable).
    static AdvancedTableWidget<LedgerTransaction>* make(const TransactionsServices& services,
        const TransactionsScreenState* state, HeaderActions actions, OpenEntry openEntry, QWidget* parent);

    // PLANNED when a calendar starts after now; else ACTIVE when one started before now and has
    // no end or ends after now; else EXPIRED. Whole milliseconds.
    static CalendarStatus getScheduleStatus(const LedgerTransaction& transaction, const Timestamp& now);
    static QWidget* getScheduleStatusWidget(
        const LedgerTransaction& transaction, const Timestamp& now, QWidget* parent);
    // The first calendar's dates: "from_date" filled with the start, or "start - end".
    static QString dateRange(const LedgerTransaction& transaction);
    // The first calendar's title in words, or "" without one.
    static QString scheduleTitle(const LedgerTransaction& transaction, const Timestamp& now);
    static QStringList csvHeaders();
    static QStringList csvRow(
        const LedgerTransaction& transaction, const TransactionsScreenState& state, const Timestamp& now);
    // Whether a manager's tap edits the entry in the exchange dialog (else the change-balance one).
    static bool editsInExchange(const LedgerTransaction& transaction);
};

} // namespace zentavo
