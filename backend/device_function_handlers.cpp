/*
 * Answers two device calls over the document store: a heartbeat that a device is running, and a
 * request for a code to pair a new one. registerWith binds both to the dispatcher, and each call
 * then runs as a coroutine on its own copy of the context. A heartbeat is first checked against
 * the caller's ID token and the device's stored accounts, then marks the device, stores a sample
 * and clears some old ones. A pairing request checks no token: it draws codes until one has no
 * document yet and stores the request under it. Nothing is kept in memory between calls, so the
 * store is the only shared state.
 */
#include "backend/device_function_handlers.h"

#include "backend/backend_authority.h"
#include "backend/function_dispatcher.h"
#include "backend/web_link_base.h"
#include "cloud/claim_names.h"
#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "cloud/query.h"
#include "cloud/query_snapshot.h"
#include "foundation/clock_source.h"
#include "foundation/timestamp.h"
#include "model/authentication.h"

#include <QRandomGenerator>

namespace zentavo {

namespace {

// Bounds the draws for one request, so a crowded collection ends in a 503 instead of an endless
// loop.
constexpr int pairingAttempts = 20;
// Old heartbeats removed per beat, so one beat never does much work.
constexpr int pruneBatch = 100;

// An absent field and an empty one must count the same, since callers test only whether the
// optional is set.
std::optional<QString> textOrNone(const FunctionCall& call, const QString& key)
{
    const QString value = call.text(key);
    return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
}

// Without text the value is a default DocumentValue, so the key still stands in the stored
// document.
DocumentValue valueOrNull(const std::optional<QString>& text)
{
    return text ? DocumentValue(*text) : DocumentValue();
}

// Why a beat is refused (a reply), or none when the caller may report it: only a member of the
// device's family, with a valid ID token, reports for it, and only for its own family.
QCoro::Task<std::optional<HttpReply>> refusal(DeviceFunctionHandlers::Context context, FunctionCall call,
    QString deviceId, std::optional<QString> accountId)
{
    if (!call.bearer) {
        co_return FunctionCall::reply(
            401, "A heartbeat needs the ID token of a member of the device's family");
    }
    // The claims may be read only after this succeeds; everything below relies on them.
    const Outcome<Identity> caller = context.authority.verifyIdToken(*call.bearer);
    if (!caller.ok()) {
        co_return FunctionCall::reply(401, "A valid ID token is required");
    }
    const DocumentValue claimed = caller.value().claims.value(QLatin1String(ClaimNames::accountId));
    if (!claimed.isText() || claimed.toText().isEmpty()) {
        co_return FunctionCall::reply(403, "The token names no family");
    }
    // A beat that names no account skips this comparison, but the device must still list the
    // token's own account below.
    if (accountId && claimed.toText() != *accountId) {
        co_return FunctionCall::reply(403, "The token belongs to another account");
    }
    QCoro::Task<Outcome<DocumentSnapshot>> reading
        = context.store->collection(QStringLiteral("devices")).doc(deviceId).get();
    const Outcome<DocumentSnapshot> device = co_await std::move(reading);
    if (!device.ok()) {
        co_return FunctionCall::reply(500, device.error().toString().toUtf8());
    }
    const DocumentValue accounts = device.value().data().value(QStringLiteral("accountIds"));
    // An unknown device gets the same answer as one of another family, so the reply doesn't tell
    // whether the id exists.
    if (!device.value().exists() || !accounts.isList() || !accounts.toList().contains(claimed)) {
        co_return FunctionCall::reply(403, "The device does not belong to the account");
    }
    co_return std::nullopt;
}

QCoro::Task<HttpReply> heartbeat(DeviceFunctionHandlers::Context context, FunctionCall call)
{
    const QString deviceId = call.text(QStringLiteral("deviceId"));
    if (deviceId.isEmpty()) {
        co_return FunctionCall::reply(400, "Missing deviceId");
    }
    const std::optional<QString> accountId = textOrNone(call, QStringLiteral("accountId"));
    QCoro::Task<std::optional<HttpReply>> checking = refusal(context, call, deviceId, accountId);
    // Must come before any write: past this point an accountId, if given, equals the token's claim
    // and the device lists it.
    if (const std::optional<HttpReply> refused = co_await std::move(checking)) {
        co_return *refused;
    }
    // Read once, so the device's mark, the sample's id and the pruning cutoff all follow from the
    // same moment.
    const qint64 now = ClockSource::instance().nowMs();
    // Without an accountId the device document stays untouched, and the sample is stored with no
    // account.
    if (accountId) {
        // The family's screens tell from this when the PC last ran (its last active time).
        QCoro::Task<Outcome<void>> marking
            = context.store->collection(QStringLiteral("devices"))
                  .doc(deviceId)
                  .update(DocumentMap { { QStringLiteral("desktopData.lastRunningAt"),
                      Timestamp::fromMillisecondsSinceEpoch(now) } });
        const Outcome<void> marked = co_await std::move(marking);
        if (!marked.ok()) {
            co_return FunctionCall::reply(500, marked.error().toString().toUtf8());
        }
    }
    const DeviceFunctionHandlers::HeartbeatSample sample = DeviceFunctionHandlers::heartbeatSample(
        deviceId, accountId, textOrNone(call, QStringLiteral("avatarId")), now);
    CollectionReference samples = context.store->collection(DeviceFunctionHandlers::heartbeatCollection);
    const Outcome<void> written = co_await samples.doc(sample.id).set(sample.data);
    if (!written.ok()) {
        co_return FunctionCall::reply(500, written.error().toString().toUtf8());
    }

    // From here on the beat is already stored, so a failed query or removal doesn't change the 200
    // reply; what stays can go with a later beat.
    const Timestamp cutoff
        = Timestamp::fromMillisecondsSinceEpoch(now - DeviceFunctionHandlers::heartbeatRetentionMs);
    // Only this device's samples are considered. With 250 of them expired, three beats clear the
    // backlog: 100, 100 and 50.
    const Outcome<QuerySnapshot> old
        = co_await samples.where(QStringLiteral("deviceId"), QueryOperator::Equal, deviceId)
              .where(QStringLiteral("lastHeartBeatAt"), QueryOperator::Less, cutoff)
              .limit(pruneBatch)
              .get();
    if (old.ok()) {
        for (const DocumentSnapshot& snapshot : old.value().documents()) {
            const Outcome<void> removed = co_await samples.doc(snapshot.id()).remove();
            if (!removed.ok()) {
                qWarning("Old heartbeat %s stays: %s", qPrintable(snapshot.id()),
                    qPrintable(removed.error().toString()));
            }
        }
    }
    co_return FunctionCall::json(200, DocumentMap {});
}

QCoro::Task<HttpReply> pairing(DeviceFunctionHandlers::Context context, FunctionCall call)
{
    CollectionReference handOffs = context.store->collection(DeviceFunctionHandlers::handOffCollection);
    const Timestamp now = Timestamp::fromMillisecondsSinceEpoch(ClockSource::instance().nowMs());
    // Only a taken code leads to another draw; a store error ends the request at once with a 500.
    for (int attempt = 0; attempt < pairingAttempts; ++attempt) {
        const QString code = DeviceFunctionHandlers::newPairingCode();
        DocumentReference target = handOffs.doc(code);
        const Outcome<DocumentSnapshot> existing = co_await target.get();
        if (!existing.ok()) {
            co_return FunctionCall::reply(500, existing.error().toString().toUtf8());
        }
        // The code is the document's id, so writing here would replace another device's request.
        if (existing.value().exists()) {
            continue;
        }
        Authentication::Fields fields;
        fields.deviceName = call.text(QStringLiteral("deviceName"));
        fields.platform = call.text(QStringLiteral("platform"));
        const Outcome<void> written = co_await target.set(Authentication(fields).forRequest(now));
        if (!written.ok()) {
            co_return FunctionCall::reply(500, written.error().toString().toUtf8());
        }
        co_return FunctionCall::json(200,
            DocumentMap { { QStringLiteral("pairingCode"), code },
                { QStringLiteral("url"), context.webLinks->current().toString() } });
    }
    co_return FunctionCall::reply(503, "No free pairing code");
}

} // namespace

QString DeviceFunctionHandlers::newPairingCode()
{
    // A person reads the code off one screen and types it into another: no glyph that passes
    // for another (O and 0, I and 1). Thirty-two signs, so every one is drawn equally often.
    static const QString alphabet = QString::fromLatin1(pairingCodeAlphabet);
    QString code;
    for (int i = 0; i < pairingCodeLength; ++i) {
        // Draws from the operating system's random source, so codes can't be predicted from
        // earlier ones; bounded() excludes its limit, which keeps the index inside the alphabet.
        code += alphabet.at(
            static_cast<qsizetype>(QRandomGenerator::system()->bounded(quint32(alphabet.size()))));
    }
    return code;
}

DeviceFunctionHandlers::HeartbeatSample DeviceFunctionHandlers::heartbeatSample(const QString& deviceId,
    const std::optional<QString>& accountId, const std::optional<QString>& avatarId, qint64 atMs)
{
    // The id holds the whole minute, so a second beat within it writes to the same document
    // instead of adding one. For device "pc", 119'999 ms gives "pc_1", while 120'000 and 125'000
    // both give "pc_2".
    return HeartbeatSample { deviceId + QLatin1Char('_') + QString::number(atMs / 60'000),
        DocumentMap {
            { QStringLiteral("deviceId"), deviceId },
            { QStringLiteral("accountId"), valueOrNull(accountId) },
            { QStringLiteral("avatarId"), valueOrNull(avatarId) },
            { QStringLiteral("lastHeartBeatAt"), Timestamp::fromMillisecondsSinceEpoch(atMs) },
        } };
}

void DeviceFunctionHandlers::registerWith(FunctionDispatcher& dispatcher, Context context)
{
    // The lambdas capture the context by value because they outlive this call. They pass it on by
    // value too, so a suspended coroutine holds its own copy and doesn't depend on the lambda.
    dispatcher.add(QStringLiteral("heartbeatDesktop"),
        [context](FunctionCall call) { return heartbeat(context, std::move(call)); });
    dispatcher.add(QStringLiteral("requestPairing"),
        [context](FunctionCall call) { return pairing(context, std::move(call)); });
}

} // namespace zentavo
