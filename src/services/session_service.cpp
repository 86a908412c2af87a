/*
 * Reads, streams and writes the usage sessions of the selected account. Each operation first asks
 * sessions() for the collection; without one, writes are refused, one-off reads give an empty
 * result and streams are absent. A whole-session write goes through a transaction that keeps
 * "paid" and "finished" once they are true, and falls back to a queued plain write when the server
 * cannot be reached. Day queries share localDayBounds, and the list streams share live(), which
 * adds the naming and logging.
 */
#include "services/session_service.h"

#include "cloud/document_database.h"
#include "cloud/firestore_listener_tracker.h"
#include "cloud/firestore_provider.h"
#include "cloud/store_error.h"
#include "cloud/transaction.h"
#include "foundation/custom_date_range.h"
#include "foundation/log_service.h"
#include "foundation/time_service.h"
#include "foundation/timestamp_extensions.h"
#include "services/account_collection.h"
#include "services/record_stream.h"
#include "services/service_writes.h"

namespace zentavo {

namespace {

const QString sessionServiceClassName = QStringLiteral("SessionService");

Session readSession(const DocumentSnapshot& document)
{
    return Session::fromDocumentSnapshot(document.id(), document.data());
}

// A stored true of the key survives a write that would set it false.
void keepTrue(DocumentMap& data, const DocumentSnapshot& stored, const QString& key)
{
    // A key missing from the new data counts as not true and is added. Stored true with new false
    // gives true; stored false with new true stays true, so the flag can rise but not fall here.
    const DocumentValue yes(true);
    if (stored.exists() && stored.data().value(key) == yes && data.value(key) != yes)
        data.insert(key, yes);
}

// Both write paths of setSession protect these keys. SessionService::update does not go through
// them and writes its fields as given.
const QStringList settledKeys { QStringLiteral("paid"), QStringLiteral("finished") };

// `unreadable` is set when the transaction could not read the stored session at all (a family's
// server out of reach: a transaction needs its answer).
QCoro::Task<Outcome<void>> writeKeepingSettled(
    Transaction& transaction, DocumentReference document, DocumentMap data, std::shared_ptr<bool> unreadable)
{
    const Outcome<DocumentSnapshot> stored = co_await transaction.get(document);
    // Just the "unavailable" error opens the way to the queued write. Other failures, such as a
    // refused permission, go back to the caller, as queuing the write would not cure them.
    if (!stored) {
        *unreadable = stored.error().code() == QLatin1String(StoreErrorCode::unavailable);
        co_return stored.error();
    }
    // The data is this attempt's own copy, so a flag kept true here does not leak into a rerun,
    // which reads the stored session afresh.
    for (const QString& key : settledKeys)
        keepTrue(data, stored.value(), key);
    transaction.set(document, data);
    co_return Outcome<void>();
}

// The tick as a plain write, which the store applies to what it holds and queues for the
// server: a stored true "paid" or "finished" (the server may hold one this program has not seen
// yet) is left as it is by leaving the key out; a session this program never stored is written
// whole.
QCoro::Task<Outcome<void>> writeQueued(DocumentReference document, DocumentMap data)
{
    const Outcome<DocumentSnapshot> held = co_await document.get();
    if (!held)
        co_return held.error();
    // The existence check picks the kind of write, because an update needs a document to change.
    if (!held.value().exists())
        co_return co_await document.set(data);
    for (const QString& key : settledKeys) {
        // With "paid" false and "finished" true, "paid" is dropped and "finished" is sent. Unlike
        // keepTrue this does not look at the held values, because the held copy may be older than
        // the server's.
        if (data.value(key) != DocumentValue(true))
            data.remove(key);
    }
    co_return co_await document.update(data);
}

// The tick in a transaction, so that a charge or a stop stored meanwhile stays; when the
// transaction cannot read (cut off from a family's server), queued as a plain write, as the
// session's time must go on being counted while offline.
QCoro::Task<Outcome<void>> setSession(DocumentReference document, DocumentMap data)
{
    // Shared because the closure is moved into the transaction while this coroutine still has to
    // read the flag afterwards.
    const auto unreadable = std::make_shared<bool>(false);
    std::function<QCoro::Task<Outcome<void>>(Transaction&)> body
        = [document, data, unreadable](Transaction& transaction) {
              return writeKeepingSettled(transaction, document, data, unreadable);
          };
    const Outcome<void> written = co_await document.database()->runTransaction<void>(std::move(body));
    // The fallback needs both a failed transaction and the flag. A transaction that read the
    // session but failed later is reported as it is and not repeated as a plain write.
    if (written.ok() || !*unreadable)
        co_return written;
    co_return co_await writeQueued(std::move(document), std::move(data));
}

QCoro::Task<Outcome<std::optional<Session>>> lastSession(QCoro::Task<Outcome<QuerySnapshot>> read)
{
    const Outcome<QuerySnapshot> result = co_await std::move(read);
    if (!result) {
        // A refused permission reads as "no session", the same answer as an empty result. Other
        // errors are passed on, so the caller can tell a failed read from an account without
        // sessions.
        if (result.error().code() == QLatin1String(StoreErrorCode::permissionDenied))
            co_return std::optional<Session>();
        co_return result.error();
    }
    if (result.value().isEmpty())
        co_return std::optional<Session>();
    co_return std::optional<Session>(readSession(result.value().documents().first()));
}

QCoro::Task<Outcome<QList<Session>>> sessionList(QCoro::Task<Outcome<QuerySnapshot>> read)
{
    const Outcome<QuerySnapshot> result = co_await std::move(read);
    // Here a refused permission stays an error, unlike in lastSession.
    if (!result)
        co_return result.error();
    QList<Session> list;
    list.reserve(result.value().size());
    for (const DocumentSnapshot& document : result.value().documents())
        list.append(readSession(document));
    co_return list;
}

// A coroutine that finishes at once, so that a caller which is not a coroutine itself can return a
// task without touching the store.
QCoro::Task<Outcome<QList<Session>>> noSessions()
{
    co_return QList<Session>();
}

QCoro::Task<Outcome<std::optional<Session>>> noSession()
{
    co_return std::optional<Session>();
}

} // namespace

SessionService::SessionService(FirestoreProvider& firestoreProvider, SelectedIdsSource& ids, LogService& log,
    const TimeService& timeService)
    : log_(log)
    , time_(timeService)
    , collection_(
          std::make_unique<AccountCollection>(firestoreProvider.firestore(), ids, QStringLiteral("sessions")))
{
}

// Defined here, where AccountCollection is a complete type, as the unique pointer needs for
// deleting it.
SessionService::~SessionService() = default;

// From here on sessions() gives none, so later calls behave as if no account were selected.
void SessionService::dispose()
{
    collection_.reset();
}

std::optional<CollectionReference> SessionService::sessions() const
{
    return collection_ ? collection_->current() : std::nullopt;
}

// Gives the midnight that starts the moment's day and the one that starts the next, in the
// moment's own time zone. For 15:30 on the 10th these are 00:00 on the 10th and 00:00 on the 11th.
// The end belongs to the next day, so callers compare with Less; LessOrEqual would count a session
// created exactly at midnight twice.
std::pair<Timestamp, Timestamp> SessionService::localDayBounds(const QDateTime& moment)
{
    // Calendar days, not 86400 s: a day of 23 or 25 hours keeps all its sessions.
    const QDateTime start(moment.date(), QTime(0, 0), moment.timeZone());
    const QDateTime end(moment.date().addDays(1), QTime(0, 0), moment.timeZone());
    return { Timestamp::fromDateTime(start), Timestamp::fromDateTime(end) };
}

QCoro::Task<Outcome<void>> SessionService::set(const QString& id, const Session& session)
{
    return ServiceWrites::onCollection(sessions(), log_, sessionServiceClassName,
        QStringLiteral("setSession"), [&](const CollectionReference& collection) {
            // The reference and the request data are handed to the coroutine by value, so the id
            // and the session need not outlive this call.
            return setSession(collection.doc(id), session.forRequest());
        });
}

QCoro::Task<Outcome<void>> SessionService::update(const QString& id, const DocumentMap& fields)
{
    return ServiceWrites::onCollection(sessions(), log_, sessionServiceClassName,
        QStringLiteral("update session data"),
        [&](const CollectionReference& collection) { return collection.doc(id).update(fields); });
}

// No stream at all means that no account is selected; a stream that delivers an empty value means
// that the session does not exist.
std::optional<Stream<std::optional<Session>>> SessionService::sessionStream(const QString& id) const
{
    const std::optional<CollectionReference> collection = sessions();
    if (!collection)
        return std::nullopt;
    const DocumentReference document = collection->doc(id);
    return Stream<std::optional<Session>>([document](Stream<std::optional<Session>>::Listener listener) {
        auto link = std::make_shared<StreamSubscription::Link>();
        const ListenerRegistration registration = document.snapshots(
            [listener](const DocumentSnapshot& snapshot) {
                listener.data(
                    snapshot.exists() ? std::optional<Session>(readSession(snapshot)) : std::nullopt);
            },
            [listener](const Error& error) { listener.error(error); });
        link->canceller = [registration] { registration.remove(); };
        return StreamSubscription(link);
    });
}

QCoro::Task<Outcome<std::optional<Session>>> SessionService::getAvatarLastSession(
    const QString& avatarId) const
{
    const std::optional<CollectionReference> collection = sessions();
    if (!collection)
        return noSession();
    // The order is on "updatedAt", not on the time of creation, and the limit of one matches
    // lastSession, which takes the first document.
    const Query query = collection->where(QStringLiteral("avatarId"), QueryOperator::Equal, avatarId)
                            .orderBy(QStringLiteral("updatedAt"), true)
                            .limit(1);
    return lastSession(FirestoreListenerTracker::trackFuture(
        QStringLiteral("SessionService.getAvatarLastSession"), query.get()));
}

QCoro::Task<Outcome<QList<Session>>> SessionService::getByAvatarAndDay(
    const QString& avatarId, const Timestamp& day) const
{
    const std::optional<CollectionReference> collection = sessions();
    if (!collection)
        return noSessions();
    const auto [start, end] = localDayBounds(TimestampExtensions::toDateTime(day));
    // A session belongs to the day on which it was created: one created at 23:50 that runs past
    // midnight is found for the first day and not for the second.
    const Query query = collection->where(QStringLiteral("avatarId"), QueryOperator::Equal, avatarId)
                            .where(QStringLiteral("createdAt"), QueryOperator::GreaterOrEqual, start)
                            .where(QStringLiteral("createdAt"), QueryOperator::Less, end)
                            .limit(dayLimit);
    return sessionList(FirestoreListenerTracker::trackFuture(
        QStringLiteral("SessionService.getByAvatarAndDay"), query.get()));
}

QCoro::Task<Outcome<QList<Session>>> SessionService::getDaySessions(
    const std::optional<QString>& avatarId, const Timestamp& day) const
{
    const std::optional<CollectionReference> collection = sessions();
    if (!collection)
        return noSessions();
    const auto [start, end] = localDayBounds(TimestampExtensions::toDateTime(day));
    Query query = *collection;
    // Without an avatar id the condition is left out and the sessions of the whole account are
    // read. This query sets no dayLimit, unlike the other two day queries.
    if (avatarId)
        query = query.where(QStringLiteral("avatarId"), QueryOperator::Equal, *avatarId);
    query = query.where(QStringLiteral("createdAt"), QueryOperator::GreaterOrEqual, start)
                .where(QStringLiteral("createdAt"), QueryOperator::Less, end)
                .orderBy(QStringLiteral("createdAt"), true);
    return sessionList(
        FirestoreListenerTracker::trackFuture(QStringLiteral("DailySummaryPreview.sessions"), query.get()));
}

std::optional<Stream<QList<Session>>> SessionService::live(
    const QString& methodName, const std::optional<Query>& query) const
{
    return RecordStream::live<Session>(QStringLiteral("SessionService.") + methodName, query, readSession,
        RecordStream::Context { &log_, sessionServiceClassName, methodName, false });
}

std::optional<Stream<QList<Session>>> SessionService::todaysAccountSessionsStream() const
{
    const std::optional<CollectionReference> collection = sessions();
    if (!collection)
        return std::nullopt;
    // The bounds are fixed at the call, so a stream kept open past midnight goes on showing the
    // old day until the caller asks for a new one.
    const auto [start, end] = localDayBounds(time_.dateTimeNow());
    return live(QStringLiteral("todaysAccountSessionsStream"),
        collection->where(QStringLiteral("createdAt"), QueryOperator::GreaterOrEqual, start)
            .where(QStringLiteral("createdAt"), QueryOperator::Less, end)
            .orderBy(QStringLiteral("createdAt"), true)
            .limit(dayLimit));
}

std::optional<Stream<QList<Session>>> SessionService::unpaidSessions() const
{
    const std::optional<CollectionReference> collection = sessions();
    if (!collection)
        return std::nullopt;
    const QString methodName = QStringLiteral("unpaidSessions");
    const std::optional<Stream<QList<Session>>> unpaid = live(methodName,
        collection->where(QStringLiteral("paid"), QueryOperator::Equal, false).limit(unpaidLimit));
    if (!unpaid)
        return std::nullopt;
    // Balances leave out what lies beyond the limit; say so when a delivery reaches it.
    LogService* log = &log_;
    return RecordStream::map<QList<Session>, QList<Session>>(
        *unpaid,
        [log, methodName](const QList<Session>& list) {
            // The query caps the list at the limit, so a full list is the one sign that more may
            // exist. Exactly as many unpaid sessions as the limit also gives the warning, though
            // none is missing. The list itself passes unchanged.
            if (list.size() >= unpaidLimit)
                log->warnN(QStringLiteral("Unpaid sessions reached the limit of %1").arg(unpaidLimit),
                    ServiceWrites::logInfo(sessionServiceClassName, methodName));
            return list;
        },
        RecordStream::Context { log, sessionServiceClassName, methodName, false });
}

std::optional<Stream<QList<Session>>> SessionService::sessionsTableStream(
    const std::optional<QString>& avatarId, const CustomDateRange& range, int limit,
    const std::optional<QString>& deviceId) const
{
    const std::optional<CollectionReference> collection = sessions();
    if (!collection)
        return std::nullopt;
    // Generic because the filters hold strings and timestamps; an absent filter stays absent and
    // does not become a null to compare with.
    const auto optionalValue = [](const auto& value) -> std::optional<DocumentValue> {
        if (!value)
            return std::nullopt;
        return DocumentValue(*value);
    };
    // Both ends of the range are inclusive, unlike the day queries: with an end of 18:00 a session
    // created exactly at 18:00 is still listed.
    return live(QStringLiteral("sessionsTableStream"),
        collection->where(QStringLiteral("avatarId"), QueryOperator::Equal, optionalValue(avatarId))
            .where(QStringLiteral("deviceId"), QueryOperator::Equal, optionalValue(deviceId))
            .where(
                QStringLiteral("createdAt"), QueryOperator::GreaterOrEqual, optionalValue(range.startDate()))
            .where(QStringLiteral("createdAt"), QueryOperator::LessOrEqual, optionalValue(range.endDate()))
            .limit(limit));
}

} // namespace zentavo
