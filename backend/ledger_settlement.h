#pragma once

#include "foundation/document_map.h"
#include "foundation/outcome.h"
#include "model/activity_reward.h"
#include "model/ledger_transaction.h"

#include <QCoro/QCoroTask>
#include <QDateTime>

#include <functional>
#include <memory>

namespace zentavo {

class Calendar;
class DocumentDatabase;

// The backend's work on a family's ledger. Each step reads what it acts on inside one
// store transaction and writes nothing when it finds the work done, so running it
// twice, or in two backends on one store file, changes the balance once.
class LedgerSettlement {
public:
    // Whether a calendar covers the day of a moment (the program's calendar matching).
    using DayMatcher = std::function<bool(const Calendar&, const QDateTime&)>;

    // A session counts as over, and is charged, once finished or left without a tick
    // for this long.
    static constexpr qint64 abandonedSessionMs = 3'600'000;
    // Scheduled entries are made for at most this many past days.
    static constexpr int scheduledDaysBack = 31;

    LedgerSettlement() = delete;

    // Applies a pending one-time entry to its child's stored balance by the balance
    // action table, or refuses it (a non-finite amount, an exchange or removal of
    // nothing or less, an unknown child). True when it changed something.
    [[nodiscard]] static QCoro::Task<Outcome<bool>> settle(
        std::shared_ptr<DocumentDatabase> store, QString accountId, QString transactionId);
    // Writes "concreteTypes" again on an entry whose client rewrite dropped it.
    [[nodiscard]] static QCoro::Task<Outcome<bool>> refillConcreteTypes(
        std::shared_ptr<DocumentDatabase> store, QString accountId, QString transactionId);
    // Charges a finished, unpaid session: a done "session-for-tokens" entry, the tokens
    // taken from the child and "paid" set. A running session is left alone.
    [[nodiscard]] static QCoro::Task<Outcome<bool>> paySession(
        std::shared_ptr<DocumentDatabase> store, QString accountId, QString sessionId);
    // One one-time entry per day the scheduled entry's calendars cover, from the day it
    // was made (at most scheduledDaysBack days ago) to today; the count made.
    [[nodiscard]] static QCoro::Task<Outcome<int>> expandScheduled(std::shared_ptr<DocumentDatabase> store,
        QString accountId, QString transactionId, DayMatcher matcher);

    // Writes a done entry the backend makes under its id and applies it to its child's
    // stored balance, both in one transaction; nothing when the id is taken or the child
    // is gone. True when written.
    [[nodiscard]] static QCoro::Task<Outcome<bool>> recordDone(
        std::shared_ptr<DocumentDatabase> store, LedgerTransaction entry);

    // The kinds with a non-zero amount.
    static QList<ConcreteType> kindsOf(const ActivityReward& amounts);
    // The fields only the backend writes, in the record's document form.
    static DocumentMap backendFields(const LedgerTransaction& transaction);
    // The whole document of an entry the backend makes.
    static DocumentMap documentOf(const LedgerTransaction& transaction);
    static QString transactionsOf(const QString& accountId);
};

} // namespace zentavo
