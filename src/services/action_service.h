#pragma once

#include "cloud/staged_writes.h"
#include "foundation/outcome.h"
#include "foundation/stream.h"
#include "model/action.h"
#include "services/account_collection.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace zentavo {

class Activity;
class Avatar;
class CustomDateRange;
class Device;
class FirestoreProvider;
class LogService;
class Profile;
class SelectedIdsSource;
class TimeService;
class WriteBatch;

// The selected account's action log ("accounts"/a/"actions"): audit entries, written already
// done, and commands for one device, written not done and picked up by every device of the
// account through unhandledActionsStream. Every writer returns the write's pending outcome;
// callers that only record may drop it, a failure is logged either way.
class ActionService {
public:
    static constexpr qint64 commandLifetimeSeconds = 86'400;
    static constexpr int unhandledLimit = 1000;

    ActionService(FirestoreProvider& provider, SelectedIdsSource& ids, LogService& log, TimeService& time);

    // Writes the whole record under its id, or under a generated id when it has none.
    [[nodiscard]] QCoro::Task<Outcome<void>> set(const Action& action);
    // The same write joined to a caller's batch or store transaction.
    template <class Writes>
    [[nodiscard]] Outcome<void> set(const Action& action, StagedWrites<Writes>& writes) const;

    // Audit entries. The actor is the acting avatar, else the signed-in person.
    [[nodiscard]] QCoro::Task<Outcome<void>> approveActivity(
        const Activity& activity, const Avatar* actor, const Avatar* owner);
    [[nodiscard]] QCoro::Task<Outcome<void>> approvalRequiredActivity(
        const Activity& activity, const Avatar* actor, const Avatar* owner);
    [[nodiscard]] QCoro::Task<Outcome<void>> rejectActivity(
        const Activity& activity, const Avatar* actor, const Avatar* owner);
    [[nodiscard]] QCoro::Task<Outcome<void>> undoActivity(const Activity& activity, const Avatar* actor);
    [[nodiscard]] QCoro::Task<Outcome<void>> deleteActivity(
        const Activity& activity, const Avatar* actor, const Avatar* owner);
    [[nodiscard]] QCoro::Task<Outcome<void>> deleteDevice(const Device& device, const Avatar& actor);
    [[nodiscard]] QCoro::Task<Outcome<void>> deleteMode(const Profile& mode, const Avatar& actor);
    [[nodiscard]] QCoro::Task<Outcome<void>> deleteUser(const Avatar& deleted, const Avatar& actor);
    // The same entry joined to a caller's batch (a member's deletion is one commit).
    [[nodiscard]] Outcome<void> deleteUser(
        const Avatar& deleted, const Avatar& actor, WriteBatch& batch) const;
    [[nodiscard]] QCoro::Task<Outcome<void>> modeRuleAction(const QString& text,
        const std::optional<QString>& targetDeviceId = std::nullopt,
        const std::optional<QString>& targetUserId = std::nullopt);

    // Commands, carried out by the target device. The change of mode gives the id of the
    // command it wrote, so that its sender can follow it (commandStream) to done or failed.
    [[nodiscard]] QCoro::Task<Outcome<QString>> changeModeAction(const Avatar* actor, const QString& deviceId,
        const Avatar& target, const QString& targetDeviceId, const Profile& mode);
    // The same change for a parent where there is no mode to choose: the parent is taken
    // without one (the parent's console has no limits to apply), so a family whose last mode
    // was deleted can still reach the console and add one. The request carries no mode id.
    [[nodiscard]] QCoro::Task<Outcome<QString>> changeToParentWithoutModeAction(
        const Avatar* actor, const QString& deviceId, const Avatar& parent, const QString& targetDeviceId);
    [[nodiscard]] QCoro::Task<Outcome<void>> avatarLogoutAction(
        const Avatar* actor, const QString& deviceId, const QString& targetDeviceId);
    [[nodiscard]] QCoro::Task<Outcome<void>> accountLogoutAction(
        const Avatar* actor, const QString& deviceId, const QString& targetDeviceId);
    [[nodiscard]] QCoro::Task<Outcome<void>> timeCorrectionAction(
        const Avatar* actor, const QString& deviceId, const QString& targetDeviceId);
    // The two sign-outs as above, giving the id of the command written, so that the sender can
    // follow it (commandStream) and tell the person when the target refused it.
    [[nodiscard]] QCoro::Task<Outcome<QString>> avatarLogoutCommand(
        const Avatar* actor, QString deviceId, QString targetDeviceId);
    [[nodiscard]] QCoro::Task<Outcome<QString>> accountLogoutCommand(
        const Avatar* actor, QString deviceId, QString targetDeviceId);

    // The audit entry a status change calls for: approval required, approved or rejected;
    // nothing (an already successful outcome) for an unchanged status or any other one.
    [[nodiscard]] QCoro::Task<Outcome<void>> setActivity(const Activity& activity, const Avatar* actor,
        const QList<Avatar>& avatars, const Activity& previous);
    // The same entry joined to a caller's batch.
    template <class Writes>
    [[nodiscard]] Outcome<void> setActivity(const Activity& activity, const Avatar* actor,
        const QList<Avatar>& avatars, const Activity& previous, StagedWrites<Writes>& writes) const;

    // Every device's pending commands: created in the last 24 hours (from the moment of the
    // request), neither done nor failed, newest first. Errors are logged, not passed on.
    std::optional<Stream<QList<Action>>> unhandledActionsStream() const;
    // One command as it is now and after every change; none while it does not exist.
    std::optional<Stream<std::optional<Action>>> commandStream(const QString& id) const;
    // The event log: entries created in the range, of one device when given, newest first.
    std::optional<Stream<QList<Action>>> actionsTableStream(
        const CustomDateRange& dateRange, int limit, const std::optional<QString>& deviceId) const;

private:
    struct Actor {
        QString userId;
        QString name;
    };

    Actor actorOf(const Avatar* actor) const;
    // A done entry about an activity, from this device.
    Action entryRecord(const QString& action, const QString& userId,
        const std::optional<QString>& targetUserId, const QString& reason) const;
    // The entry a status change calls for, or nothing.
    std::optional<Action> activityRecord(const Activity& activity, const Avatar* actor,
        const QList<Avatar>& avatars, const Activity& previous) const;
    QString thisDevice() const;
    // An already done entry about an activity, written from this device.
    QCoro::Task<Outcome<void>> activityEntry(const QString& action, const QString& userId,
        const std::optional<QString>& targetUserId, const QString& reason);
    QCoro::Task<Outcome<void>> command(const QString& action, const Avatar* actor, const QString& deviceId,
        const QString& targetUserId, const QString& targetDeviceId, const QString& reason,
        DocumentValue payload = {});
    // The same command under a new id, given back once it is written.
    QCoro::Task<Outcome<QString>> identifiedCommand(QString action, const Avatar* actor, QString deviceId,
        QString targetUserId, QString targetDeviceId, QString reason, DocumentValue payload);
    Action commandRecord(const std::optional<QString>& id, const QString& action, const Avatar* actor,
        const QString& deviceId, const QString& targetUserId, const QString& targetDeviceId,
        const QString& reason, DocumentValue payload) const;
    std::optional<Stream<QList<Action>>> records(
        const QString& methodName, const std::optional<Query>& query, bool dropErrors) const;

    SelectedIdsSource& ids_;
    LogService& log_;
    TimeService& time_;
    AccountCollection collection_;
};

} // namespace zentavo
