// The store side of ModeRuleService: the account's "mode_rule" collection, its live list,
// the writes of the editors and the temporary rules the program makes itself.
#include "services/mode_rule_service.h"

#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "cloud/field_value.h"
#include "cloud/firestore_listener_tracker.h"
#include "cloud/firestore_provider.h"
#include "cloud/query_snapshot.h"
#include "cloud/store_error.h"
#include "cloud/write_batch.h"
#include "foundation/document_value.h"
#include "foundation/log_service.h"
#include "foundation/time_service.h"
#include "foundation/timestamp_extensions.h"
#include "model/avatar.h"
#include "model/profile.h"
#include "services/account_collection.h"
#include "services/record_stream.h"
#include "services/service_writes.h"
#include "services/temporary_rule_names.h"

namespace zentavo {

namespace {

const QString modeRuleServiceCollectionName = QStringLiteral("mode_rule");

// Lets a call without an id fail with the store's own invalidArgument code before any collection
// is looked up.
Error missingId(const QString& what)
{
    return StoreError::make(
        QString::fromLatin1(StoreErrorCode::invalidArgument), what + QStringLiteral(" has no id"));
}

// The share of the normal cost that remains under a pass: nothing, half or all of it. ACCESS_PASS
// leaves the switch for the final return, and a new access type would also cost the full 1 until
// it gets a case.
double passMultiplier(AccessType accessType)
{
    switch (accessType) {
    case AccessType::FREE_PASS:
        return 0;
    case AccessType::DISCOUNT_50_PERCENT_PASS:
        return 0.5;
    case AccessType::ACCESS_PASS:
        break;
    }
    return 1;
}

} // namespace

ModeRuleService::ModeRuleService(TimeService& timeService, const CalendarService& calendarService,
    FirestoreProvider& firestoreProvider, SelectedIdsSource& selectedIds, LogService& log)
    : time_(timeService)
    , calendars_(calendarService)
    , database_(firestoreProvider.firestore())
    , selectedIds_(selectedIds)
    , log_(log)
{
}

// Resolved from the selected ids at each call, so a later call follows a change of account.
// Callers must handle the empty result, which they treat as having no account.
std::optional<CollectionReference> ModeRuleService::modeRuleCollection() const
{
    return AccountCollection::of(database_, selectedIds_, modeRuleServiceCollectionName);
}

// The listener belongs to the collection found at the time of the call. A stream already handed
// out keeps to that collection, so a change of account calls for a new stream.
Stream<QList<ModeRule>> ModeRuleService::modeRuleStream() const
{
    const std::optional<CollectionReference> collection = modeRuleCollection();
    if (!collection) {
        return Stream<QList<ModeRule>>::closed();
    }
    return RecordStream::map<QuerySnapshot, QList<ModeRule>>(
        FirestoreListenerTracker::track(QStringLiteral("ModeRuleService.modeRuleStream"), *collection),
        &ModeRuleService::modeRuleListFromSnapshot,
        RecordStream::Context { &log_, className, QStringLiteral("modeRuleStream"), true });
}

QList<ModeRule> ModeRuleService::modeRuleListFromSnapshot(const QuerySnapshot& snapshot)
{
    QList<ModeRule> rules;
    rules.reserve(snapshot.size());
    for (const DocumentSnapshot& document : snapshot.documents()) {
        // Missing, empty and unreadable documents are left out, so the list can be shorter than
        // the snapshot; the rest keep the snapshot's order.
        if (!document.exists() || document.data().isEmpty()) {
            continue;
        }
        // The reader logs a document it cannot read.
        if (std::optional<ModeRule> rule = ModeRule::fromDocumentSnapshot(document.id(), document.data())) {
            rules.append(std::move(*rule));
        }
    }
    return rules;
}

// A missing id, no account, a failed read and a missing or empty document all give the same empty
// result; of these, only the failed read is logged here. The id is taken by value because a
// coroutine may outlive its caller's arguments.
QCoro::Task<std::optional<ModeRule>> ModeRuleService::modeRuleFuture(std::optional<QString> id) const
{
    const std::optional<CollectionReference> collection = modeRuleCollection();
    if (!id || !collection) {
        co_return std::nullopt;
    }
    const Outcome<DocumentSnapshot> read = co_await collection->doc(*id).get();
    if (!read.ok()) {
        log_.error(
            read.error().message(), ServiceWrites::logInfo(className, QStringLiteral("modeRuleFuture")));
        co_return std::nullopt;
    }
    const DocumentSnapshot& document = read.value();
    if (!document.exists() || document.data().isEmpty()) {
        co_return std::nullopt;
    }
    co_return ModeRule::fromDocumentSnapshot(document.id(), document.data());
}

// The common path of add and the temporary rules. The store picks the document id, which is
// returned once the write has succeeded. Both parameters are values, since methodName is still
// needed for the log after the wait.
QCoro::Task<Outcome<QString>> ModeRuleService::addRule(DocumentMap data, QString methodName) const
{
    const std::optional<CollectionReference> collection = modeRuleCollection();
    if (!collection) {
        co_return ServiceWrites::noAccount();
    }
    const Outcome<DocumentReference> added = co_await collection->add(data);
    if (!added.ok()) {
        log_.error(added.error().message(), ServiceWrites::logInfo(className, methodName));
        co_return added.error();
    }
    co_return added.value().id();
}

QCoro::Task<Outcome<QString>> ModeRuleService::add(const ModeRule& rule) const
{
    // The rule is turned into a map before the task is handed back, so the caller's rule need not
    // live until the write ends.
    return addRule(rule.forRequest(), QStringLiteral("add"));
}

QCoro::Task<Outcome<QString>> ModeRuleService::set(
    std::optional<QString> id, std::optional<ModeRule> rule) const
{
    if (!rule) {
        co_return Error(QString::fromLatin1(StoreErrorCode::invalidArgument), nullRuleMessage);
    }
    const std::optional<CollectionReference> collection = modeRuleCollection();
    if (!collection) {
        co_return ServiceWrites::noAccount();
    }
    // Without an id, doc() makes a reference with a new one before anything is written, so the
    // same function creates and overwrites.
    const DocumentReference document = id ? collection->doc(*id) : collection->doc();
    const Outcome<void> written = co_await document.set(rule->forRequest());
    if (!written.ok()) {
        log_.error(written.error().message(),
            ServiceWrites::logInfo(className, QStringLiteral("Set modeRule collection")));
        // Only the message gets the prefix; code and detail pass through unchanged, so callers can
        // still tell the kinds of failure apart.
        co_return Error(
            written.error().code(), setErrorPrefix + written.error().message(), written.error().detail());
    }
    co_return document.id();
}

// Puts the write on the caller's batch instead of sending it. Success means staged, not stored:
// the returned id may belong to a document that does not exist until the batch is committed.
template <class Writes>
Outcome<QString> ModeRuleService::set(
    const std::optional<QString>& id, const std::optional<ModeRule>& rule, StagedWrites<Writes>& writes) const
{
    if (!rule) {
        return Error(QString::fromLatin1(StoreErrorCode::invalidArgument), nullRuleMessage);
    }
    const std::optional<CollectionReference> collection = modeRuleCollection();
    if (!collection) {
        return ServiceWrites::noAccount();
    }
    const DocumentReference document = id ? collection->doc(*id) : collection->doc();
    writes.set(document, rule->forRequest());
    return document.id();
}

// The template body lives in this source file, so other files can link only against the types
// instantiated here. Another kind of writes needs its own line.
template Outcome<QString> ModeRuleService::set(
    const std::optional<QString>&, const std::optional<ModeRule>&, StagedWrites<WriteBatch>&) const;

// Both checks come before the staging, so an error leaves the batch as it was.
template <class Writes>
Outcome<void> ModeRuleService::remove(const std::optional<QString>& id, StagedWrites<Writes>& writes) const
{
    if (!id) {
        return missingId(QStringLiteral("The rule to delete"));
    }
    const std::optional<CollectionReference> collection = modeRuleCollection();
    if (!collection) {
        return ServiceWrites::noAccount();
    }
    writes.remove(collection->doc(*id));
    return {};
}

template Outcome<void> ModeRuleService::remove(
    const std::optional<QString>&, StagedWrites<WriteBatch>&) const;

// Changes only the given fields, whereas set writes a whole rule. It is no coroutine itself, so
// the early failure has to be wrapped into a finished task.
QCoro::Task<Outcome<void>> ModeRuleService::update(std::optional<QString> id, DocumentMap fields) const
{
    if (!id) {
        return ServiceWrites::ready(missingId(QStringLiteral("The rule to update")));
    }
    return ServiceWrites::onCollection(modeRuleCollection(), log_, className, QStringLiteral("update"),
        [&](const CollectionReference& collection) { return collection.doc(*id).update(fields); });
}

QCoro::Task<Outcome<void>> ModeRuleService::remove(std::optional<QString> id) const
{
    if (!id) {
        return ServiceWrites::ready(missingId(QStringLiteral("The rule to delete")));
    }
    return ServiceWrites::onCollection(modeRuleCollection(), log_, className, QStringLiteral("delete"),
        [&](const CollectionReference& collection) { return collection.doc(*id).remove(); });
}

QCoro::Task<Outcome<void>> ModeRuleService::addExcludedCalendars(
    std::optional<QString> ruleId, QList<ModeRule::Exclusion> exclusions) const
{
    if (!ruleId) {
        return ServiceWrites::ready(missingId(QStringLiteral("The rule to exclude from")));
    }
    DocumentList entries;
    for (const ModeRule::Exclusion& exclusion : exclusions) {
        // The date may be absent; such an entry excludes the child on every day.
        entries.append(DocumentMap { { QStringLiteral("avatarId"), exclusion.first() },
            { QStringLiteral("dateString"), toDocumentValue(exclusion.second()) } });
    }
    // arrayUnion adds to the stored list without reading it first and skips entries already in it,
    // so repeating an exclusion does no harm and earlier ones survive.
    const DocumentMap fields { { QStringLiteral("excludeCalendars"), FieldValue::arrayUnion(entries) } };
    return ServiceWrites::onCollection(modeRuleCollection(), log_, className, QStringLiteral("addExceptions"),
        [&](const CollectionReference& collection) { return collection.doc(*ruleId).update(fields); });
}

// Writes a rule that allows the modes to one child from the start of today until the given time.
// The limits are copied from today's allowance when the pass is made, so later changes to the
// allowance do not reach it.
QCoro::Task<Outcome<QString>> ModeRuleService::accessPassAvatarUntil(
    const Avatar& avatar, const QStringList& modeIds, const Timestamp& until, AccessType accessType) const
{
    const Day& today = avatar.allowances().get(time_.dateTimeNow());
    const bool free = accessType == AccessType::FREE_PASS;
    const double multiplier = passMultiplier(accessType);
    // Priority 2 sorts the pass ahead of the blocks below, which have 1, so findMatchedRule
    // returns the pass when both are in force. A free pass can carry zero limits because its
    // multiplier of 0 makes isAvatarHasFreeTime ignore the base time; a half-price pass keeps
    // today's limits and counts at 0.5.
    const ModeRule rule(ModeRule::Fields {
        .enabled = true,
        .name = TemporaryRuleNames::accessPass,
        .ruleType = ModeRuleType::ALLOWED,
        .priority = 2,
        .modes = modeIds,
        .avatars = { avatar.id() },
        .devices = { ModeRule::all },
        .calendars = { Calendar::instanceDaily(TimestampExtensions::toDayStart(time_.now()), until) },
        .userBaseTime = free ? 0 : today.limitSeconds(),
        .maxAllowedTime = free ? 0 : today.maxSeconds(),
        .multiplier = multiplier,
        .illegalMultiplier = multiplier,
        .minutesPerToken = avatar.tokenTimeRate(),
        // The settings write one warning into every day; Monday's stands for all.
        .warning = avatar.allowances().mon().warningSeconds(),
        .allowConcurrency = false,
        .ttl = until,
    });
    return addRule(rule.forRequest(), QStringLiteral("accessPassAvatarUntil"));
}

QCoro::Task<Outcome<QString>> ModeRuleService::blockAvatarUntil(
    const Avatar& avatar, const Timestamp& until, const QStringList& modeIds) const
{
    // Names one child and all devices. Because it does not list all children,
    // isRestrictedModeRuleExist passes it over and the device itself is not shown as blocked.
    const ModeRule rule(ModeRule::Fields {
        .enabled = true,
        .name = TemporaryRuleNames::userBlocked,
        .ruleType = ModeRuleType::RESTRICTED,
        .priority = 1,
        .modes = modeIds,
        .avatars = { avatar.id() },
        .devices = { ModeRule::all },
        .calendars = { Calendar::instanceDaily(TimestampExtensions::toDayStart(time_.now()), until) },
        .allowConcurrency = false,
        .ttl = until,
    });
    return addRule(rule.forRequest(), QStringLiteral("blockAvatarUntil"));
}

QCoro::Task<Outcome<QString>> ModeRuleService::blockModeForDevice(
    const Profile& mode, const QString& deviceId) const
{
    // An empty id would end up as the rule's only mode, so the block is refused before anything is
    // written.
    if (mode.id().isEmpty()) {
        co_return missingId(QStringLiteral("The mode to block"));
    }
    // Has neither an end nor a ttl, unlike the two rules above, so no expiry is set and the block
    // lasts until it is changed or removed. Name, modes, devices and avatars must keep exactly
    // this form, or findDeviceBlockRule no longer finds the rule.
    const ModeRule rule(ModeRule::Fields {
        .enabled = true,
        .name = TemporaryRuleNames::deviceBlocked,
        .ruleType = ModeRuleType::RESTRICTED,
        .priority = 1,
        .modes = { mode.id() },
        .avatars = { ModeRule::all },
        .devices = { deviceId },
        .calendars = { Calendar::instanceDaily(TimestampExtensions::toDayStart(time_.now())) },
        .multiplier = mode.multiplier(),
        .illegalMultiplier = mode.fields().illegalMultiplier,
        .allowConcurrency = false,
    });
    // The co_return above makes this function a coroutine, so it has to await the inner task and
    // cannot simply return it.
    co_return co_await addRule(rule.forRequest(), QStringLiteral("blockModeForDevice"));
}

} // namespace zentavo
