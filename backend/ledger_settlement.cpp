/*
 * Settles ledger entries against a child's stored balance, charges sessions, and turns recurring
 * entries into one-time ones. Every change runs inside a store transaction that does its reads
 * first, then decides, then writes, so an entry and the `pointsObj` it moves are updated together.
 * Repeated calls are harmless because each path looks for a mark of earlier work: `doneAt`, an
 * existing document, `paid` or `concreteTypes`. `expandScheduled` only creates open entries; the
 * balance moves when `settle` is run on them. In the methods that give a bool, true means
 * something was written, not that the entry succeeded.
 */
#include "backend/ledger_settlement.h"

#include "cloud/account_path.h"
#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "foundation/clock_source.h"
#include "foundation/current_time_zone.h"
#include "foundation/exception.h"
#include "model/account.h"
#include "model/avatar.h"
#include "model/balance_action_table.h"
#include "model/calendar.h"
#include "model/session.h"

#include <algorithm>
#include <cmath>

namespace zentavo {

namespace {

Timestamp now()
{
    return Timestamp::fromMillisecondsSinceEpoch(ClockSource::instance().nowMs());
}

// Looks at the raw document rather than the parsed reward. Only doubles are tested, since an
// integer is always finite; a missing or non-map `given` counts as having no bad amount.
bool hasNonFiniteAmount(const DocumentMap& data)
{
    const DocumentValue given = data.value(QStringLiteral("given"));
    if (!given.isMap()) {
        return false;
    }
    for (const auto& [key, amount] : given.toMap()) {
        if (amount.isDouble() && !std::isfinite(amount.toDouble())) {
            return true;
        }
    }
    return false;
}

// The amount an exchange or removal moves, which must be above zero.
std::optional<double> movedAmount(const QString& action, const ActivityReward& given)
{
    // Compared in lower case, so the spelling of the stored action does not decide whether its
    // amount is checked.
    const QString name = action.toLower();
    if (name == QLatin1String("tokens-to-gems") || name == QLatin1String("tokens-remove")) {
        return given.tokens();
    }
    if (name == QLatin1String("gems-to-tokens") || name == QLatin1String("gems-to-money")
        || name == QLatin1String("gems-remove")) {
        return given.gems();
    }
    if (name == QLatin1String("money-remove")) {
        return given.poketMoney();
    }
    // Other actions have no single amount to check, and `settle` skips the above-zero test for
    // them.
    return std::nullopt;
}

// The "pointsObj" update after one action on the child's stored balance.
DocumentMap pointsAfter(const Avatar& avatar, const QString& action, const ActivityReward& given,
    const BalanceActionTable::Rates& rates)
{
    const ActivityReward& points = avatar.pointsObj();
    // `given` goes in unsigned; the action name decides which balances rise or fall, and the rates
    // serve the exchanges. Mind the two orders: the balance is built as tokens, gems, money, while
    // `ActivityReward` below takes bank balance, gems, money, tokens. The bank balance is carried
    // over unchanged.
    const BalanceActionTable::Balance after = BalanceActionTable::apply(
        action, given, rates, { points.tokens(), points.gems(), points.poketMoney() });
    return DocumentMap { { QStringLiteral("pointsObj"),
        ActivityReward(points.bancBalance(), after.gems, after.money, after.tokens).forRequest() } };
}

QString avatarsOf(const QString& accountId)
{
    return account_path::collection(accountId, QStringLiteral("avatars"));
}

// Parses the entry only to learn whether that throws, and gives the message if so. Callers that
// get nothing back can parse the same data again without a try block of their own.
std::optional<QString> readingFailure(const QString& id, const DocumentMap& data)
{
    try {
        (void)LedgerTransaction::fromDocumentSnapshot(id, data);
        return std::nullopt;
    } catch (const Exception& e) {
        return e.message();
    }
}

} // namespace

QString LedgerSettlement::transactionsOf(const QString& accountId)
{
    return account_path::collection(accountId, QStringLiteral("transactions"));
}

// Tests for non-zero rather than above zero, so signed amounts work too: -5 tokens and 2 gems give
// TOKENS and GEMS. The bank balance has no kind here, and all zeros give an empty list.
QList<ConcreteType> LedgerSettlement::kindsOf(const ActivityReward& amounts)
{
    QList<ConcreteType> kinds;
    if (amounts.tokens() != 0) {
        kinds.append(ConcreteType::TOKENS);
    }
    if (amounts.gems() != 0) {
        kinds.append(ConcreteType::GEMS);
    }
    if (amounts.poketMoney() != 0) {
        kinds.append(ConcreteType::MONEY);
    }
    return kinds;
}

// The fields that describe an entry's outcome. Unset ones are written as explicit nulls instead of
// being left out, so an update also clears an older value; `settle` reads a null `doneAt` as still
// open.
DocumentMap LedgerSettlement::backendFields(const LedgerTransaction& transaction)
{
    const LedgerTransaction::Fields& f = transaction.fields();
    DocumentList kinds;
    for (ConcreteType kind : f.concreteTypes) {
        // The enum value is the index into the name table, so the two must keep the same order.
        kinds.append(QString::fromLatin1(EnumTraits<ConcreteType>::names[static_cast<size_t>(kind)]));
    }
    return DocumentMap { { QStringLiteral("doneAt"), f.doneAt ? DocumentValue(*f.doneAt) : DocumentValue() },
        { QStringLiteral("success"), f.success ? DocumentValue(*f.success) : DocumentValue() },
        { QStringLiteral("result"), f.result ? DocumentValue(*f.result) : DocumentValue() },
        { QStringLiteral("resultPoints"), f.resultPoints.forRequest() },
        { QStringLiteral("concreteTypes"), kinds } };
}

// The whole entry, for writing a new document with `set`. An update of an existing entry uses
// `backendFields` alone and leaves the rest of the document as it is.
DocumentMap LedgerSettlement::documentOf(const LedgerTransaction& transaction)
{
    DocumentMap document = transaction.forRequest();
    const DocumentMap extra = backendFields(transaction);
    for (const auto& [key, value] : extra) {
        document.insert(key, value);
    }
    return document;
}

// Gives true once the entry is closed, whether it was applied or refused, and false when there was
// nothing to settle. The reason for a refusal is stored in `result`; only a failed read or
// transaction comes back as an error.
QCoro::Task<Outcome<bool>> LedgerSettlement::settle(
    std::shared_ptr<DocumentDatabase> store, QString accountId, QString transactionId)
{
    // A coroutine lambda reads its captures from the closure object, not from its own frame.
    // `body` therefore has to stay alive until the transaction has been awaited, which holding it
    // as a local of this coroutine ensures.
    const std::function<QCoro::Task<Outcome<bool>>(Transaction&)> body
        = [store, accountId, transactionId](Transaction& tx) -> QCoro::Task<Outcome<bool>> {
        const DocumentReference entryRef = store->collection(transactionsOf(accountId)).doc(transactionId);
        const Outcome<DocumentSnapshot> entry = co_await tx.get(entryRef);
        if (!entry.ok()) {
            co_return entry.error();
        }
        const DocumentMap& data = entry.value().data();
        const DocumentValue calendars = data.value(QStringLiteral("recurringCalendars"));
        // A set `doneAt` means the balance has already moved, so going on would apply the entry
        // twice. An entry with calendars is only a template: `expandScheduled` makes the entries
        // that are settled in its place.
        if (!entry.value().exists() || !data.value(QStringLiteral("doneAt")).isNull()
            || (calendars.isList() && !calendars.toList().isEmpty())) {
            co_return false;
        }
        const Timestamp at = now();
        if (const std::optional<QString> failure = readingFailure(transactionId, data)) {
            // Nothing could be parsed, so only these three fields are written and the balance
            // stays untouched. Setting `doneAt` closes the entry, and later calls stop at the test
            // above.
            tx.update(entryRef,
                DocumentMap { { QStringLiteral("doneAt"), at }, { QStringLiteral("success"), false },
                    { QStringLiteral("result"), QStringLiteral("Unreadable entry: ") + *failure } });
            co_return true;
        }
        const LedgerTransaction transaction = LedgerTransaction::fromDocumentSnapshot(transactionId, data);

        const Outcome<DocumentSnapshot> accountSnapshot
            = co_await tx.get(store->collection(QStringLiteral("accounts")).doc(accountId));
        if (!accountSnapshot.ok()) {
            co_return accountSnapshot.error();
        }
        // A missing account is no refusal: the amounts and the rates below are then worked out
        // without one.
        std::optional<Account> account;
        if (accountSnapshot.value().exists()) {
            account = Account::fromDocumentSnapshot(accountId, accountSnapshot.value().data());
        }
        std::optional<DocumentReference> avatarRef;
        std::optional<Avatar> avatar;
        if (transaction.avatarId() && !transaction.avatarId()->isEmpty()) {
            avatarRef = store->collection(avatarsOf(accountId)).doc(*transaction.avatarId());
            const Outcome<DocumentSnapshot> avatarSnapshot = co_await tx.get(*avatarRef);
            if (!avatarSnapshot.ok()) {
                co_return avatarSnapshot.error();
            }
            if (avatarSnapshot.value().exists()) {
                avatar = Avatar::fromDocumentSnapshot(*transaction.avatarId(), avatarSnapshot.value().data());
            }
        }

        const ActivityReward signedAmounts = transaction.recurentPoints(account ? &*account : nullptr);
        std::optional<QString> refusal;
        const std::optional<double> moved = movedAmount(transaction.action(), transaction.given());
        // The order matters, as the first reason found is the one stored. An infinite amount would
        // pass the above-zero test, so it is caught before it.
        if (hasNonFiniteAmount(data)) {
            // `!(*moved > 0)` in the next test refuses 0 and -3 and lets 0.5 through; unlike `<=
            // 0` it would also refuse a NaN.
            refusal = QStringLiteral("The amount is not a number");
        } else if (moved && !(*moved > 0)) {
            refusal = QStringLiteral("The amount must be above zero");
        } else if (!avatar || avatar->isPlaceholder()) {
            // Because a missing child is refused here, `avatar` and `avatarRef` are both set
            // whenever `refusal` is empty. The balance update further down dereferences them on
            // that ground.
            refusal = QStringLiteral("Unknown child");
        }

        LedgerTransaction::Changes done;
        done.doneAt = std::optional<Timestamp>(at);
        done.success = std::optional<bool>(!refusal);
        done.result = std::optional<QString>(refusal.value_or(QStringLiteral("OK")));
        // A refused entry moved nothing, so its result is zero, yet its kinds still tell what was
        // asked for. A refused request for 5 tokens ends with zero `resultPoints` and the kind
        // TOKENS.
        done.resultPoints = refusal ? ActivityReward() : signedAmounts;
        done.concreteTypes = kindsOf(refusal ? transaction.given() : signedAmounts);
        tx.update(entryRef, backendFields(transaction.copyWith(done)));
        // The entry is closed with its reason, and the balance must not change.
        if (refusal) {
            co_return true;
        }
        const std::optional<RateOptions> rates
            = account ? std::optional<RateOptions>(account->rateOptions()) : std::nullopt;
        // Uses the balance read in this same transaction, and is written together with the closed
        // entry.
        tx.update(*avatarRef,
            pointsAfter(
                *avatar, transaction.action(), transaction.given(), BalanceActionTable::Rates::of(rates)));
        co_return true;
    };
    QCoro::Task<Outcome<bool>> run = store->runTransaction<bool>(body);
    co_return co_await std::move(run);
}

// Stores an entry that is already done and applies it to the child's balance in one step. The
// outcome fields are stored as the caller filled them in, so they must be complete beforehand.
QCoro::Task<Outcome<bool>> LedgerSettlement::recordDone(
    std::shared_ptr<DocumentDatabase> store, LedgerTransaction entry)
{
    const std::function<QCoro::Task<Outcome<bool>>(Transaction&)> body
        = [store, entry](Transaction& tx) -> QCoro::Task<Outcome<bool>> {
        const QString accountId = entry.fields().accountId;
        const QString avatarId = entry.avatarId().value_or(QString());
        const DocumentReference entryRef = store->collection(transactionsOf(accountId)).doc(entry.id());
        const DocumentReference avatarRef = store->collection(avatarsOf(accountId)).doc(avatarId);
        const Outcome<DocumentSnapshot> existing = co_await tx.get(entryRef);
        if (!existing.ok()) {
            co_return existing.error();
        }
        const Outcome<DocumentSnapshot> avatarSnapshot = co_await tx.get(avatarRef);
        if (!avatarSnapshot.ok()) {
            co_return avatarSnapshot.error();
        }
        // An existing entry means its amounts were already applied. Without a stored child there
        // is no balance to change, so the entry is not written either.
        if (existing.value().exists() || !avatarSnapshot.value().exists()) {
            co_return false;
        }
        const Avatar avatar = Avatar::fromDocumentSnapshot(avatarId, avatarSnapshot.value().data());
        const Outcome<DocumentSnapshot> account
            = co_await tx.get(store->collection(QStringLiteral("accounts")).doc(accountId));
        if (!account.ok()) {
            co_return account.error();
        }
        const std::optional<RateOptions> rates = account.value().exists()
            ? std::optional<RateOptions>(
                Account::fromDocumentSnapshot(accountId, account.value().data()).rateOptions())
            : std::nullopt;
        tx.set(entryRef, documentOf(entry));
        tx.update(avatarRef,
            pointsAfter(avatar, entry.action(), entry.given(), BalanceActionTable::Rates::of(rates)));
        co_return true;
    };
    QCoro::Task<Outcome<bool>> run = store->runTransaction<bool>(body);
    co_return co_await std::move(run);
}

// Restores only the list of kinds on an entry that lacks it; neither the outcome nor the balance
// is touched.
QCoro::Task<Outcome<bool>> LedgerSettlement::refillConcreteTypes(
    std::shared_ptr<DocumentDatabase> store, QString accountId, QString transactionId)
{
    const std::function<QCoro::Task<Outcome<bool>>(Transaction&)> body
        = [store, accountId, transactionId](Transaction& tx) -> QCoro::Task<Outcome<bool>> {
        const DocumentReference entryRef = store->collection(transactionsOf(accountId)).doc(transactionId);
        const Outcome<DocumentSnapshot> entry = co_await tx.get(entryRef);
        if (!entry.ok()) {
            co_return entry.error();
        }
        const DocumentMap& data = entry.value().data();
        // Tests for the key, not its value: an empty list is a valid answer for an entry that
        // moves nothing and is not worked out again. An unreadable entry is left as it is.
        if (!entry.value().exists() || data.contains(QStringLiteral("concreteTypes"))
            || readingFailure(transactionId, data)) {
            co_return false;
        }
        const LedgerTransaction transaction = LedgerTransaction::fromDocumentSnapshot(transactionId, data);
        // A settled entry keeps what it applied. A rewrite that dropped the outcome as well leaves
        // a done entry described by what its action moves; anything else by what it asks.
        const LedgerTransaction::Fields& fields = transaction.fields();
        // An unset `success` is not equal to false, so an entry with `doneAt` and no `success`
        // counts as done and takes its action's amounts. With `success` true the stored result is
        // used; with `success` false, or with neither field, the amounts asked for are used.
        const bool done = fields.doneAt.has_value() && fields.success != false;
        const ActivityReward moved = fields.success == true ? fields.resultPoints
            : done                                          ? transaction.recurentPoints(nullptr)
                                                            : transaction.given();
        const QList<ConcreteType> kinds = kindsOf(moved);
        LedgerTransaction::Changes refill;
        refill.concreteTypes = kinds;
        // Goes through `backendFields` to get the kinds in their stored form as names, then writes
        // that single field.
        tx.update(entryRef,
            DocumentMap { { QStringLiteral("concreteTypes"),
                backendFields(transaction.copyWith(refill)).value(QStringLiteral("concreteTypes")) } });
        co_return true;
    };
    QCoro::Task<Outcome<bool>> run = store->runTransaction<bool>(body);
    co_return co_await std::move(run);
}

// Charges a session's tokens to the child once. True means the session is now marked paid, which
// also happens when there was nothing to charge.
QCoro::Task<Outcome<bool>> LedgerSettlement::paySession(
    std::shared_ptr<DocumentDatabase> store, QString accountId, QString sessionId)
{
    const std::function<QCoro::Task<Outcome<bool>>(Transaction&)> body
        = [store, accountId, sessionId](Transaction& tx) -> QCoro::Task<Outcome<bool>> {
        const DocumentReference sessionRef
            = store->collection(account_path::collection(accountId, QStringLiteral("sessions")))
                  .doc(sessionId);
        const Outcome<DocumentSnapshot> snapshot = co_await tx.get(sessionRef);
        if (!snapshot.ok()) {
            co_return snapshot.error();
        }
        if (!snapshot.value().exists()) {
            co_return false;
        }
        const Session session = Session::fromDocumentSnapshot(sessionId, snapshot.value().data());
        const Session::Fields& s = session.fields();
        const qint64 idleMs = ClockSource::instance().nowMs() - s.updatedAt.toMillisecondsSinceEpoch();
        // A finished session is charged at once, an unfinished one only after it has gone without
        // an update for at least `abandonedSessionMs`. A `paid` field that was never set counts as
        // unpaid.
        if (session.isPlaceholder() || s.paid == true || (!s.finished && idleMs < abandonedSessionMs)) {
            co_return false;
        }
        // The entry's id is derived from the session's, so session `abc` can only ever have the
        // entry `session_abc`. That guards against a second charge even if the `paid` mark is
        // lost.
        const DocumentReference entryRef
            = store->collection(transactionsOf(accountId)).doc(QStringLiteral("session_") + sessionId);
        const Outcome<DocumentSnapshot> existing = co_await tx.get(entryRef);
        const DocumentReference avatarRef
            = store->collection(account_path::collection(accountId, QStringLiteral("avatars")))
                  .doc(s.avatarId);
        const Outcome<DocumentSnapshot> avatarSnapshot = co_await tx.get(avatarRef);
        if (!existing.ok() || !avatarSnapshot.ok()) {
            co_return existing.ok() ? avatarSnapshot.error() : existing.error();
        }
        // Marked before the checks below on purpose of order: an already existing entry, a missing
        // child or a session of zero tokens also ends here as paid, and is not looked at again.
        tx.update(sessionRef, DocumentMap { { QStringLiteral("paid"), true } });
        if (existing.value().exists() || !avatarSnapshot.value().exists() || s.timeInTokens == 0) {
            co_return true;
        }
        const Avatar avatar = Avatar::fromDocumentSnapshot(s.avatarId, avatarSnapshot.value().data());
        const Timestamp at = now();
        const QString action = QStringLiteral("session-for-tokens");
        LedgerTransaction::Fields entry;
        entry.accountId = accountId;
        entry.action = action;
        entry.avatarMap = DocumentMap { { s.avatarId, avatar.name() } };
        entry.avatarId = s.avatarId;
        entry.createdAt = at;
        // The amount is kept unsigned here and signed in `resultPoints`: a session of 5 tokens has
        // 5 given and a result of -5. `pointsAfter` receives the unsigned one together with the
        // action.
        entry.given = ActivityReward(0, 0, 0, s.timeInTokens);
        entry.doneAt = at;
        entry.success = true;
        entry.result = QStringLiteral("OK");
        // The charge applied, signed as the settled entries are.
        entry.resultPoints = ActivityReward(0, 0, 0, -s.timeInTokens);
        entry.linkedSessionId = sessionId;
        entry.concreteTypes = { ConcreteType::TOKENS };
        tx.set(entryRef, documentOf(LedgerTransaction(entryRef.id(), entry)));
        // The account is not read in this transaction, so default rates are passed.
        tx.update(avatarRef, pointsAfter(avatar, action, entry.given, BalanceActionTable::Rates {}));
        co_return true;
    };
    QCoro::Task<Outcome<bool>> run = store->runTransaction<bool>(body);
    co_return co_await std::move(run);
}

// Makes the one-time entries of a recurring entry for each covered day up to today, and returns
// how many were new. Each day has its own transaction: after an error the days already written
// stay, and the next call passes over them and continues.
QCoro::Task<Outcome<int>> LedgerSettlement::expandScheduled(
    std::shared_ptr<DocumentDatabase> store, QString accountId, QString transactionId, DayMatcher matcher)
{
    if (!matcher) {
        co_return 0;
    }
    CollectionReference entries = store->collection(transactionsOf(accountId));
    const Outcome<DocumentSnapshot> scheduled = co_await entries.doc(transactionId).get();
    if (!scheduled.ok()) {
        co_return scheduled.error();
    }
    if (!scheduled.value().exists() || readingFailure(transactionId, scheduled.value().data())) {
        co_return 0;
    }
    const LedgerTransaction source
        = LedgerTransaction::fromDocumentSnapshot(transactionId, scheduled.value().data());
    const QList<Calendar>& calendars = source.fields().recurringCalendars;
    if (calendars.isEmpty()) {
        co_return 0;
    }
    const QTimeZone zone = CurrentTimeZone::zone();
    const QDate today = CurrentTimeZone::fromMilliseconds(ClockSource::instance().nowMs()).date();
    const QDate madeOn = source.fields().createdAt.toDateTime().toTimeZone(zone).date();
    // Starts at the later of the day the schedule was made and the look-back limit. If the limit
    // were 7 days, a schedule made on the 1st and expanded on the 10th would start on the 3rd and,
    // as today is included, try 8 days. A schedule made after today tries none.
    const QDate first = std::max(madeOn, today.addDays(-scheduledDaysBack));
    int count = 0;
    for (QDate day = first; day <= today; day = day.addDays(1)) {
        // Asks for the day's first valid moment in the zone, as a clock change can leave a day
        // without a midnight.
        const QDateTime dayStart = day.startOfDay(zone);
        const bool covered = std::any_of(calendars.begin(), calendars.end(),
            [&](const Calendar& calendar) { return matcher(calendar, dayStart); });
        if (!covered) {
            continue;
        }
        // The id is the schedule's id, an underscore and the day as eight digits. The same day
        // always leads to the same document, which is how a repeated run recognises its earlier
        // work.
        const DocumentReference target
            = entries.doc(transactionId + QLatin1Char('_') + day.toString(QStringLiteral("yyyyMMdd")));
        LedgerTransaction::Changes oneTime;
        oneTime.id = target.id();
        // The copy must lose its calendars, or `settle` would take it for a schedule and skip it.
        oneTime.recurringCalendars = QList<Calendar>();
        TransactionMeta meta = source.fields().meta;
        meta.recurrentTransactionId = transactionId;
        oneTime.meta = meta;
        // Never earlier than the schedule itself. If that was made at 15:00, the first day's entry
        // carries 15:00 and the next day's carries that day's start.
        oneTime.createdAt = std::max(source.fields().createdAt, Timestamp::fromDateTime(dayStart));
        // Any outcome copied from the schedule is cleared, as the new entry has to start open for
        // `settle` to apply it.
        oneTime.doneAt = std::optional<Timestamp>();
        oneTime.success = std::optional<bool>();
        oneTime.result = std::optional<QString>();
        oneTime.resultPoints = ActivityReward();
        // Nothing has been applied yet, so the kinds come from the amounts asked for; `settle`
        // replaces them with what it applied.
        oneTime.concreteTypes = kindsOf(source.given());
        const DocumentMap document = documentOf(source.copyWith(oneTime));
        const std::function<QCoro::Task<Outcome<bool>>(Transaction&)> body
            = [target, document](Transaction& tx) -> QCoro::Task<Outcome<bool>> {
            const Outcome<DocumentSnapshot> existing = co_await tx.get(target);
            if (!existing.ok()) {
                co_return existing.error();
            }
            // The entry may already be settled. Writing it again would clear its `doneAt` and let
            // the same day be applied a second time.
            if (existing.value().exists()) {
                co_return false;
            }
            tx.set(target, document);
            co_return true;
        };
        QCoro::Task<Outcome<bool>> run = store->runTransaction<bool>(body);
        const Outcome<bool> made = co_await std::move(run);
        if (!made.ok()) {
            co_return made.error();
        }
        // Counts only entries created in this run, not days that already had one.
        count += made.value() ? 1 : 0;
    }
    co_return count;
}

} // namespace zentavo
