/*
 * Reads and writes the activity documents of one selected account and turns the store's answers
 * into Activity values. The account listener fills refs_ when an account id arrives and clears it
 * when there is none; methods that reach the store test refs_ before touching a collection.
 * Approval, rejection and undo build a changed copy of the activity, report it to the action
 * service and then hand it to the single-document set, which stamps id and lastModifyAt. The live
 * lists share one helper that decodes documents and applies a local filter after the query.
 * Because several lists select by lastModifyAt, the writes have to keep stamping it.
 */
#include "services/activity_service.h"

#include "cloud/account_path.h"
#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "cloud/field_value.h"
#include "cloud/firestore_listener_tracker.h"
#include "cloud/firestore_provider.h"
#include "cloud/store_error.h"
#include "foundation/custom_date_range.h"
#include "foundation/document_cast.h"
#include "foundation/log_service.h"
#include "foundation/time_service.h"
#include "foundation/timestamp_extensions.h"
#include "foundation/tz_date_time_extensions.h"
#include "model/account.h"
#include "model/avatar.h"
#include "model/bonus.h"
#include "services/action_service.h"
#include "services/mode_rule_service.h"
#include "services/placeholder_refusal.h"
#include "services/record_stream.h"
#include "services/selected_ids_source.h"
#include "services/service_writes.h"

namespace zentavo {

namespace {

const QString activityServiceClassName = QStringLiteral("ActivityService");
const QString activityServiceSetMethod = QStringLiteral("Set activity collection");

// Turns an optional date bound into an optional query operand. An open end of a date range stays
// empty, so the matching condition is left out instead of comparing with some default time.
std::optional<DocumentValue> activityServiceOptionalTime(const std::optional<Timestamp>& time)
{
    return time ? std::optional<DocumentValue>(*time) : std::nullopt;
}

std::optional<DocumentValue> optionalText(const std::optional<QString>& text)
{
    return text ? std::optional<DocumentValue>(*text) : std::nullopt;
}

// The account and the child, or nothing (no condition) without a child.
std::optional<DocumentValue> familyCondition(const std::optional<QString>& avatarId, const QString& accountId)
{
    if (!avatarId) {
        return std::nullopt;
    }
    // Used with ArrayContainsAny, so one match is enough: an activity assigned to the whole
    // account is found as well as one assigned to this child. For child c and account a the list
    // holds the account's smart id for a and the avatar's smart id for c.
    return DocumentValue(
        DocumentList { Account::smartIdPrefix() + accountId, Avatar::getSmartId(*avatarId) });
}

// The map is keyed by avatar id, and only the keys matter here. Deriving belongSmartIds from the
// same map that goes into avatarMap keeps the two fields in step; the queries look at
// belongSmartIds.
QStringList childSmartIds(const DocumentMap& avatarMap)
{
    QStringList smartIds;
    for (const auto& [key, value] : avatarMap) {
        smartIds.append(Avatar::getSmartId(key));
    }
    return smartIds;
}

// The first match in the order of avatars wins, not the order of smartIds, and no match gives
// null. The result points into the caller's list, so it must not outlive that list or be kept
// across a change to it.
const Avatar* ownerOf(const QStringList& smartIds, const QList<Avatar>& avatars)
{
    for (const Avatar& avatar : avatars) {
        if (smartIds.contains(avatar.smartId())) {
            return &avatar;
        }
    }
    return nullptr;
}

// The activity back at its initial assignment with no multiplier and no bonus, for
// rejection and undo.
Activity withdrawn(const Activity& activity, ActivityStatusEnum status, const Timestamp& now)
{
    // Status, assignment, multiplier and bonuses are reset in one copy, so a later approval starts
    // from the plain reward. For example, an activity taken at multiply 3 with one bonus applied
    // comes back with multiply 1, an empty applyBonuses and bonuses (0, 0).
    const DocumentMap& initial = activity.fields().initialAvatarMap;
    return activity.copyWith({
        .id = activity.id(),
        .applyBonuses = DocumentMap(),
        .avatarMap = initial,
        .belongSmartIds = childSmartIds(initial),
        .bonuses = std::optional<ActivityBonuses>(ActivityBonuses(0, 0)),
        .instance = activity.instance().copyWith({ .multiply = 1 }),
        .status = Activity::StatusChange(status, now),
    });
}

std::optional<QString> dateText(const std::optional<Timestamp>& moment)
{
    if (!moment) {
        return std::nullopt;
    }
    return TZDateTimeExtensions::toDatabaseDate(TimestampExtensions::toDateTime(*moment));
}

} // namespace

// Both collections belong to the same account and are replaced together. A null refs_ is the
// service's sign that no account is selected.
struct ActivityService::References {
    CollectionReference activities;
    CollectionReference tags;
};

ActivityService::ActivityService(FirestoreProvider& provider, SelectedIdsSource& ids, LogService& log,
    TimeService& time, CalendarService& calendars, ActionService& actions, ModeRuleService& modeRules)
    : database_(provider.firestore())
    , ids_(ids)
    , log_(log)
    , time_(time)
    , calendars_(calendars)
    , actions_(actions)
    , modeRules_(modeRules)
{
    startAgendaRefreshTimer();
    // The callback captures this, so the handle is kept for the destructor to unregister it.
    accountListener_ = ids_.accountId().listen([this](const std::optional<QString>& id) { onAccount(id); });
}

ActivityService::~ActivityService()
{
    // Without this the id source, which is only referenced and not owned, could still call
    // onAccount on a destroyed service.
    ids_.accountId().removeListener(accountListener_);
}

void ActivityService::onAccount(const std::optional<QString>& accountId)
{
    // An empty id is treated like a missing one, because it would otherwise become part of a
    // collection path. Both cases stop the ticker and make later calls end as having no account.
    if (!accountId || accountId->isEmpty()) {
        dispose();
        return;
    }
    // dispose() cancels the ticker when the account goes away, so it has to be started again for
    // the next account and not just once in the constructor.
    startAgendaRefreshTimer();
    refs_ = std::make_unique<References>(References {
        database_->collection(account_path::collection(*accountId, QStringLiteral("activities"))),
        database_->collection(account_path::collection(*accountId, QStringLiteral("activities_tags"))),
    });
}

void ActivityService::dispose()
{
    ticker_.cancel();
    refs_.reset();
}

// Stages the write in a batch or transaction that the caller commits. Success therefore means
// staged, not stored, and a failed commit shows up only at the caller. Unlike the awaited
// overload, a refusal here is neither logged nor given the "Set activity error: " prefix.
template <class Writes>
Outcome<void> ActivityService::set(
    const std::optional<QString>& id, const Activity& activity, StagedWrites<Writes>& writes) const
{
    if (!refs_) {
        return ServiceWrites::noAccount();
    }
    if (activity.isPlaceholder()) {
        return PlaceholderRefusal::of(id.value_or(QString()));
    }
    // The reference is made before the copy because a generated id is known only from it. The same
    // id then goes into the activity, so the id given to the copy and the document's path agree.
    const DocumentReference document = id ? refs_->activities.doc(*id) : refs_->activities.doc();
    writes.set(document,
        activity.copyWith({ .id = document.id(), .lastModifyAt = std::optional<Timestamp>(time_.now()) })
            .forRequest());
    return {};
}

// The template body lives in this source file, so other files can link only against the kinds of
// writes instantiated here. A further kind needs its own line.
template Outcome<void> ActivityService::set(
    const std::optional<QString>&, const Activity&, StagedWrites<WriteBatch>&) const;
template Outcome<void> ActivityService::set(
    const std::optional<QString>&, const Activity&, StagedWrites<Transaction>&) const;

// The parameters are references and are read only before the co_await; afterwards the code uses
// locals. Callers such as rejectActivity pass a local activity that is gone once they return, so
// reading activity or id after the suspension would be a dangling access.
QCoro::Task<Outcome<void>> ActivityService::set(const std::optional<QString>& id, const Activity& activity)
{
    if (!refs_) {
        co_return ServiceWrites::noAccount();
    }
    if (activity.isPlaceholder()) {
        co_return refusePlaceholder(activity);
    }
    // Held by value, so an account change that replaces refs_ during the write does not affect the
    // reference in use.
    const DocumentReference document = id ? refs_->activities.doc(*id) : refs_->activities.doc();
    const Activity stamped
        = activity.copyWith({ .id = document.id(), .lastModifyAt = std::optional<Timestamp>(time_.now()) });
    const Outcome<void> written = co_await ServiceWrites::logged(
        document.set(stamped.forRequest()), log_, activityServiceClassName, activityServiceSetMethod);
    if (!written.ok()) {
        co_return Error(written.error().code(), setErrorPrefix + written.error().message());
    }
    co_return written;
}

// The log gets the bare message, since the class and method are logged beside it, while the caller
// gets the prefixed one with the same code. An activity without an id is reported with an empty
// id.
Error ActivityService::refusePlaceholder(const Activity& activity) const
{
    const Error refused = PlaceholderRefusal::of(activity.id().value_or(QString()));
    log_.error(refused.message(), ServiceWrites::logInfo(activityServiceClassName, activityServiceSetMethod));
    return Error(refused.code(), setErrorPrefix + refused.message());
}

QCoro::Task<Outcome<void>> ActivityService::add(const Activity& activity)
{
    // An activity that already carries an id is written under that id and replaces a document
    // stored there; only one without an id gets a generated one.
    return set(activity.id(), activity);
}

QCoro::Task<Outcome<void>> ActivityService::update(const QString& id, DocumentMap& fields)
{
    // The stamp goes in before the account check, so the caller's map is changed even when the
    // call ends with no account.
    fields.insert(QStringLiteral("lastModifyAt"), time_.now());
    if (!refs_) {
        return ServiceWrites::ready(ServiceWrites::noAccount());
    }
    return ServiceWrites::logged(refs_->activities.doc(id).update(fields), log_, activityServiceClassName,
        QStringLiteral("Update activity collection"));
}

QCoro::Task<Outcome<void>> ActivityService::remove(const QString& id)
{
    if (!refs_) {
        return ServiceWrites::ready(ServiceWrites::noAccount());
    }
    return ServiceWrites::logged(refs_->activities.doc(id).remove(), log_, activityServiceClassName,
        QStringLiteral("Delete activity collection"));
}

QCoro::Task<std::optional<Activity>> ActivityService::activityFuture(const std::optional<QString>& id)
{
    if (!id || !refs_) {
        co_return std::nullopt;
    }
    const Outcome<DocumentSnapshot> read = co_await refs_->activities.doc(*id).get();
    if (!read.ok()) {
        log_.error(read.error().message(),
            ServiceWrites::logInfo(activityServiceClassName, QStringLiteral("activityFuture")));
        co_return std::nullopt;
    }
    if (!read.value().exists()) {
        co_return std::nullopt;
    }
    co_return Activity::fromDocumentSnapshot(read.value().id(), read.value().data());
}

// arrayUnion lets the store merge the entries, so the schedule need not be read first and entries
// added meanwhile by another device are not overwritten. Whole entries are compared: the same
// child and dateString with two different date values make two entries.
QCoro::Task<Outcome<void>> ActivityService::addExcludedDates(
    const QString& scheduleId, const QList<Activity::Exclusion>& entries)
{
    if (!refs_) {
        return ServiceWrites::ready(ServiceWrites::noAccount());
    }
    DocumentList added;
    for (const Activity::Exclusion& entry : entries) {
        added.append(DocumentMap {
            { QStringLiteral("avatarId"), entry.first() },
            { QStringLiteral("date"), toDocumentValue(entry.second()) },
            { QStringLiteral("dateString"), toDocumentValue(entry.third()) },
        });
    }
    const DocumentMap fields {
        { QStringLiteral("excludeCalendars"), FieldValue::arrayUnion(added) },
        { QStringLiteral("lastModifyAt"), time_.now() },
    };
    return ServiceWrites::logged(refs_->activities.doc(scheduleId).update(fields), log_,
        activityServiceClassName, QStringLiteral("addExcludedDates"));
}

// Runs as a chain of separate awaited writes in which the last one alone decides the outcome. An
// activity without a parent schedule skips the first step, since activityFuture gives nothing for
// a missing id.
QCoro::Task<Outcome<void>> ActivityService::approveActivity(const Activity& activity, const Avatar* avatar,
    const QList<Bonus>& bonuses, const QString& accountId, bool isManager, const QList<Avatar>& avatars)
{
    if (activity.isPlaceholder()) {
        co_return refusePlaceholder(activity);
    }
    // Copies: the caller's values may be gone when a step resumes.
    const Activity original = activity;
    const std::optional<Avatar> actor = avatar ? std::optional<Avatar>(*avatar) : std::nullopt;
    const QList<Bonus> bonusList = bonuses;
    const QList<Avatar> avatarList = avatars;
    const QString account = accountId;
    // Points into actor, which lives as long as the coroutine, so it stays valid across the awaits
    // below. The avatar parameter must not be used after this point.
    const Avatar* acting = actor ? &*actor : nullptr;

    const DocumentMap& initial = original.fields().initialAvatarMap;
    const std::optional<Timestamp>& createdAt = original.fields().createdAt;
    // The day that gets closed is the day the activity was created, not the day of approval.
    // Created on the 5th and approved on the 6th, it closes the 5th.
    const std::optional<QString> createdDay = dateText(createdAt);

    if (const std::optional<Activity> parent = co_await activityFuture(original.fields().parentScheduleId)) {
        QList<Activity::Exclusion> entries;
        // One entry for each child of the initial assignment, whoever is approving, so the day is
        // closed for siblings who shared the task too.
        for (const auto& [key, value] : initial) {
            entries.append(Activity::Exclusion(key, createdAt, createdDay));
        }
        // Logged on failure; the approval goes on as with no parent.
        static_cast<void>(co_await addExcludedDates(*parent->id(), entries));
    }

    // A failed check is not an error: the activity is still saved, as approval_required, and waits
    // for a manager. The consequence rule's day is closed only on the approved path.
    const Result<bool> check = canAvatarApproveActivity(acting, original, bonusList, isManager);
    ActivityStatusEnum status = ActivityStatusEnum::approval_required;
    if (check.isSucceed()) {
        status = ActivityStatusEnum::approved;
        if (original.consequencesModeRuleId()) {
            QList<ModeRule::Exclusion> days;
            for (const auto& [key, value] : initial) {
                days.append(ModeRule::Exclusion(key, createdDay));
            }
            static_cast<void>(
                co_await modeRules_.addExcludedCalendars(original.consequencesModeRuleId(), days));
        }
    }

    const Activity updated = reassignUsers(
        original.copyWith({ .id = original.id(), .status = Activity::StatusChange(status, time_.now()) }),
        acting, account, isManager);
    // Looked up from the original assignment, because reassignUsers may already have narrowed
    // updated to the acting avatar alone.
    const Avatar* owner = ownerOf(original.belongSmartIds(), avatarList);
    if (status == ActivityStatusEnum::approved) {
        static_cast<void>(actions_.approveActivity(updated, acting, owner));
    } else {
        static_cast<void>(actions_.approvalRequiredActivity(updated, acting, owner));
    }
    // The action was reported before this write and its result dropped, so the outcome returned
    // here speaks for the activity document only.
    co_return co_await set(original.id(), updated);
}

// Decides from its arguments alone and puts the reason in the result's message. The order of the
// checks matters: a manager passes even without an avatar, and the avatar and reward tests come
// before the lines that dereference them.
Result<bool> ActivityService::canAvatarApproveActivity(
    const Avatar* avatar, const Activity& activity, const QList<Bonus>& bonuses, bool isManager)
{
    if (isManager) {
        return Result<bool>(true, QStringLiteral("Activity manager"));
    }
    if (!avatar) {
        return Result<bool>(false, QStringLiteral("Avatar is invalid"));
    }
    if (!avatar->isTrusted()) {
        return Result<bool>(false, QStringLiteral("Avatar is not trusted"));
    }
    if (!activity.instance().fields().autoApproval) {
        return Result<bool>(false, QStringLiteral("Activity can not be auto-approved"));
    }
    if (!activity.reward()) {
        return Result<bool>(false, QStringLiteral("Reward is invalid"));
    }
    // The exact smart id: a child's id that only appears inside another child's id does not
    // link it.
    if (!activity.belongSmartIds().contains(avatar->smartId())) {
        return Result<bool>(false, QStringLiteral("Avatar was not linked to the activity"));
    }
    // With a reward of 10 tokens and multiply 2 this is 20. An applied bonus with multiplierTokens
    // 50 adds 20 / 100 * 50 = 10, and a second one with 25 adds 5: each is taken from the 20, so
    // bonuses do not compound.
    const double rewardTokens
        = activity.reward()->tokens() * static_cast<double>(activity.instance().multiply());
    double bonusTokens = 0;
    for (const auto& [key, value] : activity.fields().applyBonuses) {
        // A bonus counts only when its entry is exactly true; an entry switched off stays in the
        // map without effect. An id not found in bonuses adds nothing, and the break counts a
        // bonus once even if the list repeats it.
        if (value != DocumentValue(true)) {
            continue;
        }
        for (const Bonus& bonus : bonuses) {
            if (bonus.id() == key) {
                bonusTokens += rewardTokens / 100 * static_cast<double>(bonus.multiplierTokens());
                break;
            }
        }
    }
    const QString rewardText = DocumentValue::doubleText(rewardTokens);
    const QString bonusText = DocumentValue::doubleText(bonusTokens);
    // Reaching the trust level exactly is allowed. In the example above, 20 + 15 = 35 passes at
    // trust level 35 and fails at 34.
    if (rewardTokens + bonusTokens > static_cast<double>(avatar->trustLevel())) {
        return Result<bool>(false,
            QStringLiteral("Avatar trust level(") + QString::number(avatar->trustLevel())
                + QStringLiteral(") is smaller than activity reward(") + rewardText
                + QStringLiteral(") + bonus(") + bonusText + QLatin1Char(')'));
    }
    return Result<bool>(true,
        QStringLiteral("Avatar ") + avatar->name() + QStringLiteral(" can approve activity and get ")
            + rewardText + QStringLiteral(" tokens and ") + bonusText + QStringLiteral(" tokens as bonus"));
}

// Makes avatarMap and belongSmartIds follow the status. A manager's change, or one without an
// avatar, leaves the assignment as it is. approveActivity passes in approved or approval_required,
// so for a child it reaches the last branch, which credits the activity to that child alone.
Activity ActivityService::reassignUsers(
    const Activity& activity, const Avatar* avatar, const QString& accountId, bool isManager)
{
    if (!avatar || isManager) {
        return activity;
    }
    if (activity.status() == ActivityStatusEnum::due || activity.status() == ActivityStatusEnum::rejected) {
        const DocumentMap& initial = activity.fields().initialAvatarMap;
        // An open activity goes back to its initial children. When there were none it belongs to
        // the account as a whole, which keeps it within reach of the lists that also match the
        // account's smart id.
        return activity.copyWith({
            .id = activity.id(),
            .avatarMap = initial,
            .belongSmartIds = initial.isEmpty() ? QStringList { Account::smartIdPrefix() + accountId }
                                                : childSmartIds(initial),
        });
    }
    return activity.copyWith({
        .id = activity.id(),
        .avatarMap = DocumentMap { { avatar->id(), avatar->name() } },
        .belongSmartIds = QStringList { avatar->smartId() },
    });
}

QCoro::Task<Outcome<void>> ActivityService::rejectActivity(
    const Activity& activity, const Avatar* avatar, const QList<Avatar>& avatars)
{
    // Only an avatar that is present is tested; a null one goes on and is passed to the action as
    // null. The test comes first, so a refusal leaves both the action service and the store
    // untouched.
    if (avatar && !avatar->isAdmin()) {
        const Error refused = StoreError::make(QString::fromLatin1(StoreErrorCode::permissionDenied),
            QStringLiteral("Only a manager can reject an activity"));
        log_.error(refused.message(),
            ServiceWrites::logInfo(activityServiceClassName, QStringLiteral("rejectActivity")));
        return ServiceWrites::ready(refused);
    }
    if (activity.isPlaceholder()) {
        return ServiceWrites::ready(refusePlaceholder(activity));
    }
    const Activity rejected = withdrawn(activity, ActivityStatusEnum::rejected, time_.now());
    // withdrawn has already restored the initial assignment, so the owner is found among the
    // initial children and not from whoever completed the activity.
    static_cast<void>(actions_.rejectActivity(rejected, avatar, ownerOf(rejected.belongSmartIds(), avatars)));
    // Returning the task of a local's write works because a QCoro task starts at once and set
    // reads its arguments before it first suspends.
    return set(rejected.id(), rejected);
}

QCoro::Task<Outcome<void>> ActivityService::undoActivity(const Activity& activity, const Avatar* avatar)
{
    if (activity.isPlaceholder()) {
        return ServiceWrites::ready(refusePlaceholder(activity));
    }
    const Activity undone = withdrawn(activity, ActivityStatusEnum::due, time_.now());
    static_cast<void>(actions_.undoActivity(undone, avatar));
    return set(undone.id(), undone);
}

// Common path of the live lists: the query selects in the store, each document is decoded, and
// keep then drops entries from every list that arrives. operation goes into the stream's name and
// methodName into the context used for reporting.
std::optional<Stream<QList<Activity>>> ActivityService::live(const QString& operation,
    const QString& methodName, const std::optional<Query>& query,
    std::function<bool(const Activity&)> keep) const
{
    const RecordStream::Context context { &log_, activityServiceClassName, methodName, false };
    const auto records = RecordStream::live<Activity>(
        activityServiceClassName + QLatin1Char('.') + operation, query,
        [](const DocumentSnapshot& document) {
            return Activity::fromDocumentSnapshot(document.id(), document.data());
        },
        context);
    if (!records) {
        return std::nullopt;
    }
    // keep moves into the mapping and runs long after this call has returned, so a filter must own
    // what it captures.
    return RecordStream::map<QList<Activity>, QList<Activity>>(
        *records,
        [keep = std::move(keep)](const QList<Activity>& list) {
            QList<Activity> kept;
            for (const Activity& activity : list) {
                if (keep(activity)) {
                    kept.append(activity);
                }
            }
            return kept;
        },
        context);
}

std::optional<Stream<QList<Activity>>> ActivityService::activitiesCreatedBy(
    const std::optional<QString>& avatarId, const CustomDateRange& dateRange) const
{
    if (!refs_) {
        return std::nullopt;
    }
    const QString name = QStringLiteral("activitiesCreatedBy");
    // Both ends of the range are inclusive. The filter removes activities that carry calendars,
    // which are schedules and not single activities.
    return live(name, name,
        refs_->activities.where(QStringLiteral("createdBy"), QueryOperator::Equal, optionalText(avatarId))
            .where(QStringLiteral("createdAt"), QueryOperator::GreaterOrEqual,
                activityServiceOptionalTime(dateRange.startDate()))
            .where(QStringLiteral("createdAt"), QueryOperator::LessOrEqual,
                activityServiceOptionalTime(dateRange.endDate())),
        [](const Activity& activity) { return activity.fields().calendars.isEmpty(); });
}

std::optional<Stream<QList<Activity>>> ActivityService::completedActivitiesTableStream(
    const std::optional<QString>& avatarId, const CustomDateRange& dateRange,
    const QList<ActivityStatusEnum>& statuses) const
{
    if (!refs_) {
        return std::nullopt;
    }
    // Holds the child's smart id alone, unlike familyCondition, so activities assigned to the
    // account as a whole are not listed under a child.
    const std::optional<DocumentValue> child = avatarId
        ? std::optional<DocumentValue>(DocumentList { Avatar::getSmartId(*avatarId) })
        : std::nullopt;
    const QString name = QStringLiteral("completedActivitiesTableStream");
    return live(name, name,
        refs_->activities.where(QStringLiteral("belongSmartIds"), QueryOperator::ArrayContainsAny, child)
            .where(QStringLiteral("lastModifyAt"), QueryOperator::GreaterOrEqual,
                activityServiceOptionalTime(dateRange.startDate()))
            .where(QStringLiteral("lastModifyAt"), QueryOperator::LessOrEqual,
                activityServiceOptionalTime(dateRange.endDate())),
        [statuses](const Activity& activity) {
            return activity.fields().calendars.isEmpty()
                && (statuses.isEmpty() || statuses.contains(activity.status()));
        });
}

std::optional<Stream<QList<Activity>>> ActivityService::completedActivities(
    const std::optional<QString>& avatarId, const CustomDateRange& dateRange) const
{
    return completedActivitiesTableStream(avatarId, dateRange, { ActivityStatusEnum::approved });
}

std::optional<Stream<QList<Activity>>> ActivityService::standardActivitiesByAvatarAndStatus(
    const std::optional<QString>& avatarId, const QString& accountId,
    const QList<ActivityStatusEnum>& statuses, const std::optional<Timestamp>& startDate) const
{
    if (!refs_) {
        return std::nullopt;
    }
    // Left empty for an empty list, which drops the status condition and so lists all statuses.
    // Here the status is tested in the query, as stored text, and not in the local filter.
    std::optional<DocumentValue> storedStatuses;
    if (!statuses.isEmpty()) {
        DocumentList texts;
        for (const ActivityStatusEnum status : statuses) {
            texts.append(name(status));
        }
        storedStatuses = DocumentValue(texts);
    }
    const QString operation = QStringLiteral("standardActivitiesByAvatarAndStatus");
    // lastModifyAt, the field of the range condition, sorts first; createdAt only settles ties.
    return live(operation, operation,
        refs_->activities
            .where(QStringLiteral("belongSmartIds"), QueryOperator::ArrayContainsAny,
                familyCondition(avatarId, accountId))
            .where(QStringLiteral("status"), QueryOperator::In, storedStatuses)
            .where(QStringLiteral("lastModifyAt"), QueryOperator::GreaterOrEqual,
                activityServiceOptionalTime(startDate))
            .orderBy(QStringLiteral("lastModifyAt"), true)
            .orderBy(QStringLiteral("createdAt"), true),
        [](const Activity& activity) { return activity.fields().calendars.isEmpty(); });
}

std::optional<Stream<QList<Activity>>> ActivityService::scheduledActivitiesTableStream(
    const std::optional<QString>& avatarId, const QString& accountId) const
{
    if (!refs_) {
        return std::nullopt;
    }
    // The counterpart of the other lists: it keeps just the activities with calendars, and of
    // those the ones still due. The two labels differ, so the stream's name and the reported
    // method name are not the same.
    return live(QStringLiteral("scheduledActivitiesTableStream"), QStringLiteral("activitiesTableStream"),
        refs_->activities
            .where(QStringLiteral("belongSmartIds"), QueryOperator::ArrayContainsAny,
                familyCondition(avatarId, accountId))
            .where(QStringLiteral("status"), QueryOperator::Equal, name(ActivityStatusEnum::due)),
        [](const Activity& activity) { return !activity.fields().calendars.isEmpty(); });
}

QCoro::Task<Outcome<QList<Activity>>> ActivityService::getApprovedBetween(
    QString smartId, Timestamp start, Timestamp end) const
{
    if (!refs_) {
        co_return QList<Activity>();
    }
    // The end is exclusive, so consecutive days can share a boundary: a change at exactly midnight
    // falls into the day that starts then and is not counted twice.
    const Query query
        = refs_->activities.where(QStringLiteral("belongSmartIds"), QueryOperator::ArrayContains, smartId)
              .where(QStringLiteral("lastModifyAt"), QueryOperator::GreaterOrEqual, start)
              .where(QStringLiteral("lastModifyAt"), QueryOperator::Less, end)
              .where(QStringLiteral("status"), QueryOperator::Equal, name(ActivityStatusEnum::approved));
    const Outcome<QuerySnapshot> read = co_await FirestoreListenerTracker::trackFuture(
        QStringLiteral("DailySummaryPreview.completedActivities"), query.get());
    if (!read.ok()) {
        co_return read.error();
    }
    QList<Activity> list;
    for (const DocumentSnapshot& document : read.value().documents()) {
        list.append(Activity::fromDocumentSnapshot(document.id(), document.data()));
    }
    co_return list;
}

// The document ids are the tags. Stored tags come first in the store's order, then the built-in
// ones not yet present: stored "garden" and "health" give garden, health, chore, housework. A
// failed read returns the error and does not fall back to the built-in tags.
QCoro::Task<Outcome<QStringList>> ActivityService::getSuggestionTags()
{
    const QStringList builtIn { QStringLiteral("chore"), QStringLiteral("housework"),
        QStringLiteral("health") };
    if (!refs_) {
        co_return builtIn;
    }
    Outcome<QuerySnapshot> read = co_await FirestoreListenerTracker::trackFuture(
        QStringLiteral("ActivityService.getSuggestionTags"), refs_->tags.get());
    if (!read.ok()) {
        co_return read.error();
    }
    QStringList tags;
    for (const DocumentSnapshot& document : read.value().documents()) {
        if (!tags.contains(document.id())) {
            tags.append(document.id());
        }
    }
    for (const QString& tag : builtIn) {
        if (!tags.contains(tag)) {
            tags.append(tag);
        }
    }
    co_return tags;
}

} // namespace zentavo
