/*
 * Builds Action records and writes them to the selected account's log, then reads them back as
 * live lists. Two builders decide what a record is: entryRecord stamps doneAt, which makes a
 * finished audit entry, while commandRecord leaves it unset, which lets unhandledActionsStream
 * find the command. Public writers choose the type, people and reason text, and pass the record to
 * one of the set overloads, which send it at once or stage it in a caller's batch or transaction.
 * Every write and stream uses the account selected at the moment of the call.
 */
#include "services/action_service.h"

#include "cloud/document_database.h"
#include "cloud/firestore_provider.h"
#include "cloud/write_batch.h"
#include "foundation/action_type.h"
#include "foundation/custom_date_range.h"
#include "foundation/log_service.h"
#include "foundation/time_service.h"
#include "model/activity.h"
#include "model/avatar.h"
#include "model/device.h"
#include "model/profile.h"
#include "model/user.h"
#include "services/record_stream.h"
#include "services/selected_ids_source.h"
#include "services/service_writes.h"

namespace zentavo {

namespace {

const QString actionServiceClassName = QStringLiteral("ActionService");

// Carries an open end of a date range over as an empty optional, which is not the same as
// DocumentValue(nullptr), a value that is compared with stored nulls.
std::optional<DocumentValue> actionServiceOptionalTime(const std::optional<Timestamp>& time)
{
    return time ? std::optional<DocumentValue>(*time) : std::nullopt;
}

// Opens each activity sentence and ends in "was " with the space, so the caller appends a verb at
// once: for an activity 'Dishes' and the actor Mum, rejectedReason gives "The activity 'Dishes'
// was rejected by Mum".
QString quotedName(const Activity& activity)
{
    return QStringLiteral("The activity '") + activity.instance().displayName() + QStringLiteral("' was ");
}

QString approvedReason(const Activity& activity, const QString& actorName)
{
    return quotedName(activity) + QStringLiteral("approved by ") + actorName
        + QStringLiteral(". Received rewards: ") + activity.rewardsInString();
}

QString approvalRequiredReason(const Activity& activity, const QString& actorName)
{
    return quotedName(activity) + QStringLiteral("sent for approval by ") + actorName
        + QStringLiteral(". Requested rewards: ") + activity.rewardsInString();
}

QString rejectedReason(const Activity& activity, const QString& actorName)
{
    return quotedName(activity) + QStringLiteral("rejected by ") + actorName;
}

// Without an avatar the entry names no target user, rather than an empty one.
std::optional<QString> userIdOf(const Avatar* avatar)
{
    return avatar ? std::optional<QString>(avatar->userId()) : std::nullopt;
}

} // namespace

// collection_ follows the account selection by itself, so the service needs no rebuilding when the
// account changes, but ids must outlive it.
ActionService::ActionService(
    FirestoreProvider& provider, SelectedIdsSource& ids, LogService& log, TimeService& time)
    : ids_(ids)
    , log_(log)
    , time_(time)
    , collection_(provider.firestore(), ids, QStringLiteral("actions"))
{
}

// Stages the record without sending it. With no account selected it returns the error and leaves
// the writes untouched, so the caller should look at the outcome before committing.
template <class Writes>
Outcome<void> ActionService::set(const Action& action, StagedWrites<Writes>& writes) const
{
    if (!collection_.current()) {
        return ServiceWrites::noAccount();
    }
    const CollectionReference& actions = *collection_.current();
    // doc() without an argument makes a reference with a new id, so a record without an id is
    // always added and never replaces another.
    writes.set(action.id() ? actions.doc(*action.id()) : actions.doc(), action.forRequest());
    return {};
}

// The template's body is in this source file, so each kind of writes that other sources use must
// be instantiated here; a new kind needs its own line or it will not link.
template Outcome<void> ActionService::set(const Action&, StagedWrites<WriteBatch>&) const;
template Outcome<void> ActionService::set(const Action&, StagedWrites<Transaction>&) const;

QCoro::Task<Outcome<void>> ActionService::set(const Action& action)
{
    // This overload is not a coroutine, so the error has to be wrapped in an already finished
    // task.
    if (!collection_.current()) {
        return ServiceWrites::ready(ServiceWrites::noAccount());
    }
    const CollectionReference& actions = *collection_.current();
    // The reference is taken now, so a later change of account can't redirect a write that is
    // under way.
    const DocumentReference document = action.id() ? actions.doc(*action.id()) : actions.doc();
    return ServiceWrites::logged(
        document.set(action.forRequest()), log_, actionServiceClassName, QStringLiteral("set action"));
}

// Picks who an audit entry names: the acting avatar first, then the signed-in user. With neither,
// both fields are empty, so the entry gets the user id "" and a reason that stops after "by ".
ActionService::Actor ActionService::actorOf(const Avatar* actor) const
{
    if (actor) {
        return { actor->userId(), actor->name() };
    }
    if (const std::optional<User>& user = ids_.loggedUser().currentValue()) {
        return { user->id(), user->name() };
    }
    return {};
}

QString ActionService::thisDevice() const
{
    return ids_.deviceId().currentValue().value_or(QString());
}

// Source and target are both this device, and doneAt is filled in from the start. Since
// unhandledActionsStream asks for a null doneAt, no device will take such an entry for a command
// to carry out.
Action ActionService::entryRecord(const QString& action, const QString& userId,
    const std::optional<QString>& targetUserId, const QString& reason) const
{
    const QString device = thisDevice();
    // The clock is read twice, createdAt first, so an entry is not done before it was created
    // unless the clock steps back.
    const Timestamp createdAt = time_.now();
    return Action({
        .userId = userId,
        .targetUserId = targetUserId,
        .action = action,
        .createdAt = createdAt,
        .deviceId = device,
        .doneAt = time_.now(),
        .reason = reason,
        .targetDeviceId = device,
    });
}

QCoro::Task<Outcome<void>> ActionService::activityEntry(const QString& action, const QString& userId,
    const std::optional<QString>& targetUserId, const QString& reason)
{
    return set(entryRecord(action, userId, targetUserId, reason));
}

// Leaves doneAt and failedAt out, which is what marks the record as pending; filling in either
// here would hide the command from every device. Without an actor the sender is
// Action::systemUserId: unlike actorOf, there is no fallback to the signed-in user.
Action ActionService::commandRecord(const std::optional<QString>& id, const QString& action,
    const Avatar* actor, const QString& deviceId, const QString& targetUserId, const QString& targetDeviceId,
    const QString& reason, DocumentValue payload) const
{
    return Action({
        .id = id,
        .userId = actor ? actor->userId() : Action::systemUserId,
        .targetUserId = targetUserId,
        .action = action,
        .createdAt = time_.now(),
        .deviceId = deviceId,
        .reason = reason,
        .payload = std::move(payload),
        .targetDeviceId = targetDeviceId,
    });
}

// Passes no id, so set generates one and the caller never learns it. Use identifiedCommand when
// the sender has to follow the command.
QCoro::Task<Outcome<void>> ActionService::command(const QString& action, const Avatar* actor,
    const QString& deviceId, const QString& targetUserId, const QString& targetDeviceId,
    const QString& reason, DocumentValue payload)
{
    return set(commandRecord(
        std::nullopt, action, actor, deviceId, targetUserId, targetDeviceId, reason, std::move(payload)));
}

// Takes its strings by value because a coroutine can outlive the caller's arguments. The actor is
// held only as a pointer, and it is read while the record is built, before the first suspension,
// so it needs to live no longer than the call.
QCoro::Task<Outcome<QString>> ActionService::identifiedCommand(QString action, const Avatar* actor,
    QString deviceId, QString targetUserId, QString targetDeviceId, QString reason, DocumentValue payload)
{
    if (!collection_.current()) {
        co_return ServiceWrites::noAccount();
    }
    // The id is generated locally, before anything is written, and goes into the record so that
    // set writes to that same document. Nothing suspends between here and set's own look at the
    // collection, so both use the same account.
    const QString id = collection_.current()->doc().id();
    const Outcome<void> written = co_await set(
        commandRecord(id, action, actor, deviceId, targetUserId, targetDeviceId, reason, std::move(payload)));
    // The id is handed out only after a successful write, so a sender never follows a command that
    // was not stored. A failed write has already been logged by set.
    if (!written.ok()) {
        co_return written.error();
    }
    co_return id;
}

// The actor is the one who approves, and the owner is the member the activity belongs to; they may
// be different people. The reason is composed before the task is returned, so the activity and
// both avatars need to live only for the call.
QCoro::Task<Outcome<void>> ActionService::approveActivity(
    const Activity& activity, const Avatar* actor, const Avatar* owner)
{
    const Actor who = actorOf(actor);
    return activityEntry(
        wireValue(ActionType::activity), who.userId, userIdOf(owner), approvedReason(activity, who.name));
}

QCoro::Task<Outcome<void>> ActionService::approvalRequiredActivity(
    const Activity& activity, const Avatar* actor, const Avatar* owner)
{
    const Actor who = actorOf(actor);
    return activityEntry(wireValue(ActionType::activity), who.userId, userIdOf(owner),
        approvalRequiredReason(activity, who.name));
}

QCoro::Task<Outcome<void>> ActionService::rejectActivity(
    const Activity& activity, const Avatar* actor, const Avatar* owner)
{
    const Actor who = actorOf(actor);
    return activityEntry(
        wireValue(ActionType::activity), who.userId, userIdOf(owner), rejectedReason(activity, who.name));
}

// There is no owner parameter: the actor is recorded as the target user too.
QCoro::Task<Outcome<void>> ActionService::undoActivity(const Activity& activity, const Avatar* actor)
{
    const Actor who = actorOf(actor);
    return activityEntry(wireValue(ActionType::activity), who.userId, who.userId,
        quotedName(activity) + QStringLiteral("undo by ") + who.name);
}

// Logged as recordDeleted, not as activity, so a filter on the activity type will not show
// deletions.
QCoro::Task<Outcome<void>> ActionService::deleteActivity(
    const Activity& activity, const Avatar* actor, const Avatar* owner)
{
    const Actor who = actorOf(actor);
    return activityEntry(wireValue(ActionType::recordDeleted), who.userId, userIdOf(owner),
        quotedName(activity) + QStringLiteral("deleted by ") + who.name);
}

// A device belongs to no single member, so the system user stands as the target. The actor is a
// reference here, with no fallback to the signed-in user.
QCoro::Task<Outcome<void>> ActionService::deleteDevice(const Device& device, const Avatar& actor)
{
    return activityEntry(wireValue(ActionType::recordDeleted), actor.userId(), Action::systemUserId,
        QStringLiteral("The device '") + device.name() + QStringLiteral("' was deleted by ") + actor.name());
}

QCoro::Task<Outcome<void>> ActionService::deleteMode(const Profile& mode, const Avatar& actor)
{
    return activityEntry(wireValue(ActionType::recordDeleted), actor.userId(), Action::systemUserId,
        QStringLiteral("The mode '") + mode.displayName() + QStringLiteral("' was deleted by ")
            + actor.name());
}

namespace {
// Shared by both deleteUser overloads, so the log reads the same whether the entry is sent alone
// or with a batch.
QString deletedUserReason(const Avatar& deleted, const Avatar& actor)
{
    return QStringLiteral("The user '") + deleted.name() + QStringLiteral("' was deleted by ") + actor.name();
}
} // namespace

QCoro::Task<Outcome<void>> ActionService::deleteUser(const Avatar& deleted, const Avatar& actor)
{
    return activityEntry(wireValue(ActionType::recordDeleted), actor.userId(), deleted.userId(),
        deletedUserReason(deleted, actor));
}

// Ends in the staged overload of set: the entry is stored only if the caller's batch is committed,
// together with the batch's other writes.
Outcome<void> ActionService::deleteUser(const Avatar& deleted, const Avatar& actor, WriteBatch& batch) const
{
    return set(entryRecord(wireValue(ActionType::recordDeleted), actor.userId(), deleted.userId(),
                   deletedUserReason(deleted, actor)),
        batch);
}

// Built by hand instead of through entryRecord, because the target device is the caller's choice
// ("" when not given) and may differ from this one. The user is the selected user id, not the
// result of actorOf. doneAt is set, so this too is an audit entry and not a command.
QCoro::Task<Outcome<void>> ActionService::modeRuleAction(const QString& text,
    const std::optional<QString>& targetDeviceId, const std::optional<QString>& targetUserId)
{
    const Timestamp createdAt = time_.now();
    return set(Action({
        .userId = ids_.userId().currentValue().value_or(QString()),
        .targetUserId = targetUserId,
        .action = wireValue(ActionType::modeRule),
        .createdAt = createdAt,
        .deviceId = thisDevice(),
        .doneAt = time_.now(),
        .reason = text,
        .targetDeviceId = targetDeviceId.value_or(QString()),
    }));
}

QCoro::Task<Outcome<QString>> ActionService::changeModeAction(const Avatar* actor, const QString& deviceId,
    const Avatar& target, const QString& targetDeviceId, const Profile& mode)
{
    // Without an acting member (a choice on the PC's own lock screen) the reason names nobody:
    // the event log shows it as it stands, and an id there would read as a code.
    QString reason = actor
        ? QStringLiteral("The ") + actor->name() + QStringLiteral(" changed mode to ") + mode.displayName()
        : QStringLiteral("Mode changed to ") + mode.displayName();
    // Avatar ids are compared, so the target is named unless members act for themselves. With the
    // mode Home, Mum choosing for herself gives "The Mum changed mode to Home", Mum choosing for
    // Kid adds " for Kid", and no actor gives "Mode changed to Home for Kid". The null test must
    // come first, as it guards actor->id().
    if (!actor || actor->id() != target.id()) {
        reason += QStringLiteral(" for ") + target.name();
    }
    // The avatar and the mode travel in the payload, which the target device needs in order to
    // know whom to switch to what; the user id is also set on the record itself.
    DocumentMap payload {
        { QStringLiteral("targetUserId"), target.userId() },
        { QStringLiteral("targetAvatarId"), target.id() },
        { QStringLiteral("targetModeId"), mode.id() },
    };
    return identifiedCommand(wireValue(ActionType::changeModeRequest), actor, deviceId, target.userId(),
        targetDeviceId, reason, DocumentValue(std::move(payload)));
}

QCoro::Task<Outcome<QString>> ActionService::changeToParentWithoutModeAction(
    const Avatar* actor, const QString& deviceId, const Avatar& parent, const QString& targetDeviceId)
{
    QString reason = QStringLiteral("The ") + (actor ? actor->name() : Action::systemUserId)
        + QStringLiteral(" changed to a parent without a mode");
    if (!actor || actor->id() != parent.id()) {
        reason += QStringLiteral(": ") + parent.name();
    }
    // The action type is the same as in changeModeAction, so the absence of "targetModeId" is what
    // tells the two requests apart. Don't add the key with an empty value.
    DocumentMap payload {
        { QStringLiteral("targetUserId"), parent.userId() },
        { QStringLiteral("targetAvatarId"), parent.id() },
    };
    return identifiedCommand(wireValue(ActionType::changeModeRequest), actor, deviceId, parent.userId(),
        targetDeviceId, reason, DocumentValue(std::move(payload)));
}

// Addressed to a device, not to a member, so the target user is the system user and the payload
// stays at its default.
QCoro::Task<Outcome<void>> ActionService::avatarLogoutAction(
    const Avatar* actor, const QString& deviceId, const QString& targetDeviceId)
{
    return command(wireValue(ActionType::avatarLogout), actor, deviceId, Action::systemUserId, targetDeviceId,
        QStringLiteral("User logout requested"));
}

QCoro::Task<Outcome<void>> ActionService::accountLogoutAction(
    const Avatar* actor, const QString& deviceId, const QString& targetDeviceId)
{
    // Signing the account out travels as ActionType::deviceLogout, while avatarLogout above signs
    // out only the member.
    return command(wireValue(ActionType::deviceLogout), actor, deviceId, Action::systemUserId, targetDeviceId,
        QStringLiteral("Account logout requested"));
}

// Writes the same kind of record as avatarLogoutAction, so the two must keep the same type, target
// and reason; the difference is that the id comes back once the write has succeeded.
QCoro::Task<Outcome<QString>> ActionService::avatarLogoutCommand(
    const Avatar* actor, QString deviceId, QString targetDeviceId)
{
    return identifiedCommand(wireValue(ActionType::avatarLogout), actor, std::move(deviceId),
        Action::systemUserId, std::move(targetDeviceId), QStringLiteral("User logout requested"),
        DocumentValue());
}

QCoro::Task<Outcome<QString>> ActionService::accountLogoutCommand(
    const Avatar* actor, QString deviceId, QString targetDeviceId)
{
    return identifiedCommand(wireValue(ActionType::deviceLogout), actor, std::move(deviceId),
        Action::systemUserId, std::move(targetDeviceId), QStringLiteral("Account logout requested"),
        DocumentValue());
}

QCoro::Task<Outcome<void>> ActionService::timeCorrectionAction(
    const Avatar* actor, const QString& deviceId, const QString& targetDeviceId)
{
    return command(wireValue(ActionType::timeCorrection), actor, deviceId, Action::systemUserId,
        targetDeviceId, QStringLiteral("Auto time correction requested"));
}

// Decides without writing anything, so both setActivity overloads follow one rule. An unchanged
// status yields nothing, which keeps a repeated save of an approved activity from logging the
// approval again.
std::optional<Action> ActionService::activityRecord(const Activity& activity, const Avatar* actor,
    const QList<Avatar>& avatars, const Activity& previous) const
{
    if (activity.status() == previous.status()) {
        return std::nullopt;
    }
    const Avatar* owner = nullptr;
    // The first avatar in list order whose smart id the activity lists becomes the owner. If the
    // activity lists s2 and s3 and the avatars are s1, s2, s3, the owner is s2. With no match the
    // owner stays null and the entry has no target user. The pointer refers into the caller's list
    // and is used only within this call.
    for (const Avatar& avatar : avatars) {
        if (activity.belongSmartIds().contains(avatar.smartId())) {
            owner = &avatar;
            break;
        }
    }
    const Actor who = actorOf(actor);
    switch (activity.status()) {
    case ActivityStatusEnum::approval_required:
        return entryRecord(wireValue(ActionType::activity), who.userId, userIdOf(owner),
            approvalRequiredReason(activity, who.name));
    case ActivityStatusEnum::approved:
        return entryRecord(
            wireValue(ActionType::activity), who.userId, userIdOf(owner), approvedReason(activity, who.name));
    case ActivityStatusEnum::rejected:
        return entryRecord(
            wireValue(ActionType::activity), who.userId, userIdOf(owner), rejectedReason(activity, who.name));
    // Other statuses get no entry from here; undoing and deleting are logged by calling
    // undoActivity and deleteActivity.
    default:
        return std::nullopt;
    }
}

QCoro::Task<Outcome<void>> ActionService::setActivity(
    const Activity& activity, const Avatar* actor, const QList<Avatar>& avatars, const Activity& previous)
{
    const std::optional<Action> record = activityRecord(activity, actor, avatars, previous);
    // Nothing to log counts as success, even when no account is selected, because set is then
    // never reached.
    if (!record) {
        return ServiceWrites::ready({});
    }
    return set(*record);
}

template <class Writes>
Outcome<void> ActionService::setActivity(const Activity& activity, const Avatar* actor,
    const QList<Avatar>& avatars, const Activity& previous, StagedWrites<Writes>& writes) const
{
    const std::optional<Action> record = activityRecord(activity, actor, avatars, previous);
    // Success with nothing staged, so the caller can go on to commit its other writes.
    if (!record) {
        return {};
    }
    return set(*record, writes);
}

// Instantiated for batches only; use inside a transaction needs a second line here, like the pair
// for set.
template Outcome<void> ActionService::setActivity(
    const Activity&, const Avatar*, const QList<Avatar>&, const Activity&, StagedWrites<WriteBatch>&) const;

// Common end of the list streams: the method name labels both the stream and its log lines, and
// dropErrors decides whether a listener hears of errors.
std::optional<Stream<QList<Action>>> ActionService::records(
    const QString& methodName, const std::optional<Query>& query, bool dropErrors) const
{
    return RecordStream::live<Action>(actionServiceClassName + QLatin1Char('.') + methodName, query,
        [](const DocumentSnapshot& document) {
            return Action::fromDocumentSnapshot(document.id(), document.data());
        },
        { &log_, actionServiceClassName, methodName, dropErrors });
}

std::optional<Stream<QList<Action>>> ActionService::unhandledActionsStream() const
{
    if (!collection_.current()) {
        return std::nullopt;
    }
    // The cut-off is worked out once, when the stream is requested, and does not move while it
    // runs. With now at 1,000,000 seconds it is 1,000,000 - 86,400 = 913,600, so a command created
    // at 913,599 is left out. A stream kept open for long will therefore still hold commands older
    // than a day; request a new one to move the window.
    const Timestamp now = time_.now();
    const Timestamp cutOff(now.seconds() - commandLifetimeSeconds, now.nanoseconds());
    // In Firestore an equality test on null matches only a field stored as null, not a missing
    // one, so pending commands must be written with both fields present. Equality tests combined
    // with a range and a sort also need a composite index, so changing the fields or the order
    // calls for a matching index. Beyond the limit it is the oldest commands that drop out.
    return records(QStringLiteral("unhandledActionsStream"),
        collection_.current()
            ->where(QStringLiteral("createdAt"), QueryOperator::GreaterOrEqual, DocumentValue(cutOff))
            .where(QStringLiteral("doneAt"), QueryOperator::Equal, DocumentValue(nullptr))
            .where(QStringLiteral("failedAt"), QueryOperator::Equal, DocumentValue(nullptr))
            .orderBy(QStringLiteral("createdAt"), true)
            .limit(unhandledLimit),
        true);
}

std::optional<Stream<std::optional<Action>>> ActionService::commandStream(const QString& id) const
{
    if (!collection_.current()) {
        return std::nullopt;
    }
    const DocumentReference document = collection_.current()->doc(id);
    // The reference is copied into the lambda, so the stream stays on this account's document even
    // if the selection changes. Every subscription has its own snapshot listener, which its
    // canceller removes.
    return Stream<std::optional<Action>>([document](Stream<std::optional<Action>>::Listener listener) {
        auto link = std::make_shared<StreamSubscription::Link>();
        const ListenerRegistration registration = document.snapshots(
            [listener](const DocumentSnapshot& snapshot) {
                // A missing document is delivered as none and not as an error, so the subscription
                // goes on and reports the command if it appears later.
                listener.data(snapshot.exists()
                        ? std::optional<Action>(Action::fromDocumentSnapshot(snapshot.id(), snapshot.data()))
                        : std::nullopt);
            },
            [listener](const Error& error) { listener.error(error); });
        link->canceller = [registration] { registration.remove(); };
        return StreamSubscription(link);
    });
}

std::optional<Stream<QList<Action>>> ActionService::actionsTableStream(
    const CustomDateRange& dateRange, int limit, const std::optional<QString>& deviceId) const
{
    if (!collection_.current()) {
        return std::nullopt;
    }
    // Without a device the condition gets an empty optional, which leaves the log unrestricted;
    // DocumentValue(nullptr) would instead search for a null entry.
    const std::optional<DocumentValue> device
        = deviceId ? std::optional<DocumentValue>(*deviceId) : std::nullopt;
    // The device is looked for in the "relatedDevices" array, not in the sender or target field
    // alone. Both range ends are included, and the limit keeps the newest entries. Errors are
    // passed on here, so the viewer of the log can be told of a failure.
    return records(QStringLiteral("actionsTableStream"),
        collection_.current()
            ->where(QStringLiteral("createdAt"), QueryOperator::GreaterOrEqual,
                actionServiceOptionalTime(dateRange.startDate()))
            .where(QStringLiteral("createdAt"), QueryOperator::LessOrEqual,
                actionServiceOptionalTime(dateRange.endDate()))
            .where(QStringLiteral("relatedDevices"), QueryOperator::ArrayContains, device)
            .orderBy(QStringLiteral("createdAt"), true)
            .limit(limit),
        false);
}

} // namespace zentavo
