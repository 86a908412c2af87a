#include "backend/device_session_summary.h"

#include "cloud/account_path.h"
#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "cloud/query.h"
#include "cloud/query_snapshot.h"
#include "cloud/transaction.h"
#include "foundation/clock_source.h"
#include "model/device.h"
#include "model/device_session_info.h"

namespace zentavo {

namespace {

const QString summaryKey = QStringLiteral("lastSessionInfo");
const QString signedAvatarKey = QStringLiteral("lastSignedAvatarId");
const QString signedUserKey = QStringLiteral("lastSignedUserId");
const QString summaryUpdatedAtKey = QStringLiteral("updatedAt");

constexpr qint64 summaryLiveWindowMs = qint64(Device::onlineWindowSeconds * 1000);

// The few fields of a session the summary takes; nothing when they cannot be read.
struct SummedSession {
    bool finished = false;
    bool illegally = false;
    qint64 updatedAtMs = 0;
    DocumentValue updatedAt;
    QString avatarId;
    QString userId;
};

std::optional<SummedSession> summedSession(const DocumentMap& data)
{
    const DocumentValue finished = data.value(QStringLiteral("finished"));
    const DocumentValue illegally = data.value(QStringLiteral("illegally"));
    const DocumentValue updatedAt = data.value(summaryUpdatedAtKey);
    const DocumentValue avatarId = data.value(QStringLiteral("avatarId"));
    const DocumentValue userId = data.value(QStringLiteral("userId"));
    if (!finished.isBool() || !(illegally.isNull() || illegally.isBool()) || !updatedAt.isTimestamp()
        || !avatarId.isText() || !(userId.isNull() || userId.isText())) {
        return std::nullopt;
    }
    return SummedSession { finished.toBool(), illegally.isBool() && illegally.toBool(),
        updatedAt.toTimestamp().toMillisecondsSinceEpoch(), updatedAt, avatarId.toText(),
        userId.isText() ? userId.toText() : QString() };
}

} // namespace

Query DeviceSessionSummary::newestSessionOf(
    const std::shared_ptr<DocumentDatabase>& store, const QString& accountId, const QString& deviceId)
{
    return store->collection(account_path::collection(accountId, QStringLiteral("sessions")))
        .where(QStringLiteral("deviceId"), QueryOperator::Equal, deviceId)
        .orderBy(summaryUpdatedAtKey, true)
        .limit(1);
}

std::optional<DocumentMap> DeviceSessionSummary::changes(
    const DocumentMap& device, const DocumentMap& session, qint64 nowMs)
{
    const std::optional<SummedSession> newest = summedSession(session);
    if (!newest) {
        return std::nullopt;
    }
    DocumentMap update { { summaryKey,
        DocumentMap { { QStringLiteral("finished"), newest->finished },
            { QStringLiteral("illegally"), newest->illegally },
            { summaryUpdatedAtKey, newest->updatedAt } } } };
    bool due = false;
    if (!newest->userId.isEmpty()) {
        update.insert(signedAvatarKey, newest->avatarId);
        update.insert(signedUserKey, newest->userId);
        due = device.value(signedAvatarKey) != DocumentValue(newest->avatarId)
            || device.value(signedUserKey) != DocumentValue(newest->userId);
    }
    const DocumentValue stored = device.value(summaryKey);
    const DocumentValue storedAt
        = stored.isMap() ? stored.toMap().value(summaryUpdatedAtKey) : DocumentValue();
    if (!stored.isMap() || !storedAt.isTimestamp()
        || stored.toMap().value(QStringLiteral("finished")) != DocumentValue(newest->finished)
        || stored.toMap().value(QStringLiteral("illegally")) != DocumentValue(newest->illegally)) {
        due = true;
    } else if (storedAt != newest->updatedAt) {
        const qint64 storedMs = storedAt.toTimestamp().toMillisecondsSinceEpoch();
        // A finished session's end is stored as it is; a running one's last update when it is
        // well ahead (or another, older session is now the newest) or when the session went quiet.
        due = due || newest->finished || newest->updatedAtMs < storedMs
            || newest->updatedAtMs - storedMs >= refreshMs
            || nowMs - newest->updatedAtMs >= summaryLiveWindowMs;
    }
    if (!due) {
        return std::nullopt;
    }
    return update;
}

QCoro::Task<Outcome<bool>> DeviceSessionSummary::keep(
    std::shared_ptr<DocumentDatabase> store, QString deviceId)
{
    const std::function<QCoro::Task<Outcome<bool>>(Transaction&)> body
        = [store, deviceId](Transaction& tx) -> QCoro::Task<Outcome<bool>> {
        const DocumentReference deviceRef = store->collection(QStringLiteral("devices")).doc(deviceId);
        const Outcome<DocumentSnapshot> device = co_await tx.get(deviceRef);
        if (!device.ok()) {
            co_return device.error();
        }
        if (!device.value().exists()) {
            co_return false;
        }
        const DocumentValue accountIds = device.value().data().value(QStringLiteral("accountIds"));
        // The newest session of the device in any of its families.
        std::optional<DocumentMap> newest;
        qint64 newestMs = 0;
        for (const DocumentValue& accountId : accountIds.isList() ? accountIds.toList() : DocumentList()) {
            if (!accountId.isText()) {
                continue;
            }
            const Query query = newestSessionOf(store, accountId.toText(), deviceId);
            const Outcome<QuerySnapshot> sessions = co_await tx.get(query);
            if (!sessions.ok()) {
                co_return sessions.error();
            }
            for (const DocumentSnapshot& session : sessions.value().documents()) {
                const std::optional<SummedSession> read = summedSession(session.data());
                if (read && (!newest || read->updatedAtMs > newestMs)) {
                    newest = session.data();
                    newestMs = read->updatedAtMs;
                }
            }
        }
        if (!newest) {
            co_return false;
        }
        const std::optional<DocumentMap> update
            = changes(device.value().data(), *newest, ClockSource::instance().nowMs());
        if (!update) {
            co_return false;
        }
        tx.update(deviceRef, *update);
        co_return true;
    };
    QCoro::Task<Outcome<bool>> run = store->runTransaction<bool>(body);
    co_return co_await std::move(run);
}

} // namespace zentavo
