#pragma once

#include "foundation/async_lock.h"
#include "foundation/outcome.h"
#include "foundation/stream_subscription.h"
#include "hub/hub_streams.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace zentavo {

class ActionService;
class DeviceService;
class FunctionClient;
class GlobalDataHolder;
class HubShell;
class LogService;
class PublicIpLookup;
class SessionControl;
class TimeService;
enum class ActionType;

// Carries out the commands other devices of the family (or this PC's own selection screen)
// address to this PC: change of child and mode, clock correction, account sign-out and child
// sign-out. Follows the account's open commands, runs one pass at a time, oldest command
// first, and marks every command it handles done or failed.
//
// Our store has no access rules of its own, so a command is obeyed only from a device of the
// family, and the commands that change who uses the PC only from a parent (or from this PC
// itself, whose selection screen and blacklist send them). Commands wait untouched until the
// family's children, devices and modes are known.
class DeviceActionProcessor {
public:
    // The calls that lead above the hub or into parts bound after it; each is asked when
    // needed, so the shell and the engine may arrive late.
    struct Hooks {
        // The shell; nullptr while there is none.
        std::function<HubShell*()> shell;
        // The account sign-out with its defaults (no confirmation, no double check, no reason).
        std::function<QCoro::Task<void>()> signOut;
        // The child sign-out with the given reason, none for the default one.
        std::function<QCoro::Task<void>(std::optional<QString>)> avatarSignOut;
        // The session engine, which a change of child or mode stops; nullptr before it exists.
        std::function<SessionControl*()> session;
    };

    // Session stop reasons of a change of child or mode.
    static inline const QString userLogoutReason = QStringLiteral("User was logout");
    static inline const QString modeChangeReason = QStringLiteral("User changed mode");
    // Failure reasons of refused commands.
    static inline const QString supersededReason
        = QStringLiteral("Superseded by a newer change-mode request");
    static inline const QString unknownSenderDeviceReason
        = QStringLiteral("Refused: the sending device is not a device of this family");
    static inline const QString senderNotManagerReason
        = QStringLiteral("Refused: the sender is not a parent of this family");
    static inline const QString unknownTargetAvatarReason
        = QStringLiteral("Refused: the target child is not in this family");
    static inline const QString targetUserMismatchReason
        = QStringLiteral("Refused: the target child belongs to another user");
    static inline const QString unknownTargetModeReason
        = QStringLiteral("Refused: the target mode is not in this family");
    static inline const QString childWithoutModeReason
        = QStringLiteral("Refused: a child cannot use this PC without a mode");
    // How long a session start after a change of child waits before it counts as a new one.
    static constexpr qint64 lastLockDelayMs = 5000;

    DeviceActionProcessor(HubStreams& streams, GlobalDataHolder& holder, ActionService& actions,
        DeviceService& devices, TimeService& timeService, LogService& log, FunctionClient& functions,
        PublicIpLookup& ipLookup, Hooks hooks);
    ~DeviceActionProcessor();
    DeviceActionProcessor(const DeviceActionProcessor&) = delete;
    DeviceActionProcessor& operator=(const DeviceActionProcessor&) = delete;

    // reset true (re)subscribes to the account's open commands; false runs a pass over the
    // list already held.
    void getListOfUnhandledActions(bool reset);
    // Ends the subscription and stops following the family lists.
    void cancel();

    bool isProcessingActions() const { return isProcessingActions_; }

private:
    void startPass();
    QCoro::Task<void> enqueueProcessDeviceActions();
    QCoro::Task<void> processDeviceActions(std::optional<QList<Action>> actions);
    QCoro::Task<void> handle(const Action& action, ActionType kind, const QString& thisDevice);
    QCoro::Task<void> changeMode(const Action& action);
    QCoro::Task<void> correctTime(const Action& action, const QString& thisDevice);
    QCoro::Task<void> deviceLogout(const Action& action);
    QCoro::Task<void> avatarLogout(const Action& action);

    bool familyListsDelivered() const;
    void watchFamilyLists();
    void unwatchFamilyLists();
    // Why the sender may not give this command; none when it may.
    std::optional<QString> senderRefusal(
        const Action& action, ActionType kind, const QString& thisDevice) const;
    std::optional<QString> targetRefusal(
        const QString& avatarId, const QString& userId, const std::optional<QString>& modeId) const;

    // The marks: the write starts at once and its outcome is logged when it fails; callers
    // that need the outcome await the task.
    QCoro::Task<Outcome<void>> markDone(Action action);
    // Marks a command the checks refused failed, with a warning naming the check.
    void refuse(const Action& action, const QString& reason);
    QCoro::Task<Outcome<void>> markFailed(Action action, QString reason);
    QCoro::Task<Outcome<void>> mark(Action action, Action::Changes changes, QString what);

    HubStreams& streams_;
    GlobalDataHolder& holder_;
    ActionService& actions_;
    DeviceService& devices_;
    TimeService& time_;
    LogService& log_;
    FunctionClient& functions_;
    PublicIpLookup& ipLookup_;
    Hooks hooks_;

    StreamSubscription subscription_;
    AsyncLock actionsProcessorLock_;
    bool isProcessingActions_ = false;
    bool rerunActions_ = false;
    // A pass found this device's commands but not yet the lists to judge them by.
    bool waitingForLists_ = false;
    // Commands this subscription handled; a mark not yet written must not let one run twice.
    QSet<QString> handledIds_;
    ValueStreamController<QList<Avatar>>::Handle avatarsHandle_;
    ValueStreamController<QList<Device>>::Handle devicesHandle_;
    ValueStreamController<QList<Profile>>::Handle profilesHandle_;
};

} // namespace zentavo
