#pragma once

#include "cloud/collection_reference.h"
#include "foundation/document_map.h"
#include "foundation/outcome.h"
#include "foundation/stream.h"
#include "foundation/timestamp.h"
#include "model/session.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace zentavo {

class AccountCollection;
class CustomDateRange;
class FirestoreProvider;
class LogService;
class SelectedIdsSource;
class TimeService;

// The account's usage sessions ("accounts"/{account}/"sessions"): the running session the
// session engine writes each tick, today's and the unpaid sessions the hub follows, a
// child's last session and the date-range lists of the session tables. Follows the selected
// account; without one every operation is inert. Streams keep the account they were made for.
class SessionService {
public:
    static constexpr int dayLimit = 1000;
    static constexpr int unpaidLimit = 100;

    // The selection and the log must outlive the service.
    SessionService(FirestoreProvider& firestoreProvider, SelectedIdsSource& ids, LogService& log,
        const TimeService& timeService);
    ~SessionService();
    SessionService(const SessionService&) = delete;
    SessionService& operator=(const SessionService&) = delete;

    // Writes the whole session under `id`, except that a stored true "paid" (the backend's
    // charge) or "finished" (a parent's stop) is never turned back to false: both are read
    // and kept in one store transaction. Refused without an account.
    [[nodiscard]] QCoro::Task<Outcome<void>> set(const QString& id, const Session& session);
    // Updates the named fields (dotted paths and the store's sentinels allowed).
    [[nodiscard]] QCoro::Task<Outcome<void>> update(const QString& id, const DocumentMap& fields);
    // The session as it changes; none inside the stream while the document is missing, and
    // no stream without an account.
    std::optional<Stream<std::optional<Session>>> sessionStream(const QString& id) const;
    // The child's session updated last; none also when the store refuses the read.
    [[nodiscard]] QCoro::Task<Outcome<std::optional<Session>>> getAvatarLastSession(
        const QString& avatarId) const;
    // The child's sessions created on the local day of `day`, midnight to midnight.
    [[nodiscard]] QCoro::Task<Outcome<QList<Session>>> getByAvatarAndDay(
        const QString& avatarId, const Timestamp& day) const;
    // The sessions created on the local day of `day` (midnight to the next midnight), newest
    // first: of one child, or of every child without one. A day summary's one-off read.
    [[nodiscard]] QCoro::Task<Outcome<QList<Session>>> getDaySessions(
        const std::optional<QString>& avatarId, const Timestamp& day) const;
    // The account's sessions created today (local midnight to the next), newest first.
    std::optional<Stream<QList<Session>>> todaysAccountSessionsStream() const;
    std::optional<Stream<QList<Session>>> unpaidSessions() const;
    // The sessions created within the range's saved window (an unset bound adds no
    // condition), of one child and one device when given.
    std::optional<Stream<QList<Session>>> sessionsTableStream(const std::optional<QString>& avatarId,
        const CustomDateRange& range, int limit, const std::optional<QString>& deviceId = std::nullopt) const;
    // Forgets the account's collection and stops following the selection.
    void dispose();

    // Local midnight of the day of `moment`, and the next local midnight.
    static std::pair<Timestamp, Timestamp> localDayBounds(const QDateTime& moment);

private:
    std::optional<CollectionReference> sessions() const;
    std::optional<Stream<QList<Session>>> live(
        const QString& methodName, const std::optional<Query>& query) const;

    LogService& log_;
    const TimeService& time_;
    std::unique_ptr<AccountCollection> collection_;
};

} // namespace zentavo
