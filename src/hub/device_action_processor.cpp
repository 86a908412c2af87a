#include "hub/device_action_processor.h"

#include "cloud/function_client.h"
#include "cloud/public_ip_lookup.h"
#include "foundation/action_type.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/clock_source.h"
#include "foundation/current_time_zone.h"
#include "foundation/exception.h"
#include "foundation/log_service.h"
#include "foundation/time_service.h"
#include "hub/app_time_reply.h"
#include "hub/global_data_holder.h"
#include "hub/hub_shell.h"
#include "hub/session_control.h"
#include "services/action_service.h"
#include "services/device_service.h"

#include <QStringList>

#include <algorithm>

namespace zentavo {

namespace {

const QString kGetAppTime = QStringLiteral("getAppTime");

// The text a failed command keeps: the program's own errors read "Exception: <message>".
QString errorText(const std::exception& error)
{
    if (const auto* own = dynamic_cast<const Exception*>(&error))
        return QStringLiteral("Exception: ") + own->message();
    return QString::fromUtf8(error.what());
}

QString nullable(const std::optional<QString>& text)
{
    return text.value_or(QStringLiteral("null"));
}

QString batchText(const QList<Action>& actions)
{
    QStringList parts;
    parts.reserve(actions.size());
    for (const Action& action : actions)
        parts.append(action.toString());
    return u'[' + parts.join(QStringLiteral(", ")) + u']';
}

// A payload member as text; none when absent or null. Another kind is a malformed payload.
std::optional<QString> payloadText(const DocumentMap& payload, const QString& key)
{
    const DocumentValue* value = payload.find(key);
    if (!value || value->isNull())
        return std::nullopt;
    return value->toText();
}

bool handledHere(ActionType kind)
{
    return kind == ActionType::timeCorrection || kind == ActionType::deviceLogout
        || kind == ActionType::avatarLogout || kind == ActionType::changeModeRequest;
}

// The commands that change who uses the PC; only a parent may send them from elsewhere.
bool needsManager(ActionType kind)
{
    return kind == ActionType::deviceLogout || kind == ActionType::avatarLogout
        || kind == ActionType::changeModeRequest;
}

} // namespace

DeviceActionProcessor::DeviceActionProcessor(HubStreams& streams, GlobalDataHolder& holder,
    ActionService& actions, DeviceService& devices, TimeService& timeService, LogService& log,
    FunctionClient& functions, PublicIpLookup& ipLookup, Hooks hooks)
    : streams_(streams)
    , holder_(holder)
    , actions_(actions)
    , devices_(devices)
    , time_(timeService)
    , log_(log)
    , functions_(functions)
    , ipLookup_(ipLookup)
    , hooks_(std::move(hooks))
{
    watchFamilyLists();
}

DeviceActionProcessor::~DeviceActionProcessor()
{
    cancel();
}

void DeviceActionProcessor::getListOfUnhandledActions(bool reset)
{
    if (!reset) {
        startPass();
        return;
    }
    log_.info(QStringLiteral("Reset unhandled actions stream"));
    cancel();
    handledIds_.clear();
    watchFamilyLists();
    const auto stream = actions_.unhandledActionsStream();
    if (!stream)
        return;
    subscription_ = stream->listen([this](const QList<Action>& actions) {
        streams_.listOfUnhandledActions.add(actions);
        startPass();
    });
}

void DeviceActionProcessor::cancel()
{
    subscription_.cancel();
    unwatchFamilyLists();
}

void DeviceActionProcessor::startPass()
{
    // Runs on by itself; the pass logs its own failures.
    auto pass = enqueueProcessDeviceActions();
}

QCoro::Task<void> DeviceActionProcessor::enqueueProcessDeviceActions()
{
    if (isProcessingActions_) {
        rerunActions_ = true;
        co_return;
    }
    isProcessingActions_ = true;
    do {
        rerunActions_ = false;
        const std::optional<QList<Action>> batch = streams_.listOfUnhandledActions.currentValue();
        auto guard = co_await actionsProcessorLock_.lock();
        log_.info(QStringLiteral("Acquired actionsProcessorLock"));
        co_await processDeviceActions(batch);
    } while (rerunActions_);
    isProcessingActions_ = false;
}

QCoro::Task<void> DeviceActionProcessor::processDeviceActions(std::optional<QList<Action>> actions)
{
    log_.info(QStringLiteral("processDeviceActions started"));
    log_.info(QStringLiteral("Processing device actions: ")
        + (actions ? batchText(*actions) : QStringLiteral("null")));

    const std::optional<Device>& device = streams_.selectedDevice.currentValue();
    if (!device || !actions) {
        log_.info(QStringLiteral("Unable to prcess device action. deviceId: ")
            + (device ? device->id() : QStringLiteral("null")) + QStringLiteral(", nullable data: ")
            + (actions ? QStringLiteral("false") : QStringLiteral("true")));
        co_return;
    }
    const QString thisDevice = device->id();

    try {
        QList<Action> mine;
        for (const Action& action : *actions) {
            if (action.targetDeviceId() == thisDevice)
                mine.append(action);
        }
        // Oldest first, so that of two commands the later one has the last word.
        std::stable_sort(mine.begin(), mine.end(),
            [](const Action& a, const Action& b) { return a.createdAt() < b.createdAt(); });

        if (!mine.isEmpty() && !familyListsDelivered()) {
            waitingForLists_ = true;
            log_.info(QStringLiteral("Device actions wait for the family's children, devices and modes"));
            log_.info(QStringLiteral("processDeviceActions finished"));
            co_return;
        }
        waitingForLists_ = false;

        const auto isOpen = [this](const Action& action) {
            return !action.doneAt() && !action.failedAt()
                && !(action.id() && handledIds_.contains(*action.id()));
        };
        // Of several open change-mode requests only the newest one a sender may give counts.
        std::optional<QString> newestChangeMode;
        for (const Action& action : mine) {
            if (isOpen(action)
                && ActionTypeParser::toActionTypeEnum(action.action()) == ActionType::changeModeRequest
                && !senderRefusal(action, ActionType::changeModeRequest, thisDevice))
                newestChangeMode = action.id().value_or(QString());
        }

        for (const Action& action : mine) {
            if (!isOpen(action)) {
                log_.info(QStringLiteral("Skip completed action"));
                continue;
            }
            const std::optional<ActionType> kind = ActionTypeParser::toActionTypeEnum(action.action());
            if (!kind || !handledHere(*kind))
                continue;
            if (action.id())
                handledIds_.insert(*action.id());

            if (const auto refusal = senderRefusal(action, *kind, thisDevice)) {
                refuse(action, *refusal);
                continue;
            }
            if (*kind == ActionType::changeModeRequest
                && action.id().value_or(QString()) != newestChangeMode) {
                auto marked = markFailed(action, supersededReason);
                continue;
            }
            std::optional<QString> failure;
            try {
                co_await handle(action, *kind, thisDevice);
            } catch (const std::exception& error) {
                failure = errorText(error);
            }
            if (failure) {
                auto marked = markFailed(action, *failure);
            }
        }
    } catch (const std::exception& error) {
        // C++ exceptions carry no stack trace; the line break keeps the line's form.
        log_.error(QStringLiteral("Error processing device actions: ") + errorText(error) + u'\n');
    }
    log_.info(QStringLiteral("processDeviceActions finished"));
}

QCoro::Task<void> DeviceActionProcessor::handle(
    const Action& action, ActionType kind, const QString& thisDevice)
{
    switch (kind) {
    case ActionType::changeModeRequest:
        co_await changeMode(action);
        break;
    case ActionType::timeCorrection:
        co_await correctTime(action, thisDevice);
        break;
    case ActionType::deviceLogout:
        co_await deviceLogout(action);
        break;
    case ActionType::avatarLogout:
        co_await avatarLogout(action);
        break;
    default:
        break;
    }
}

QCoro::Task<void> DeviceActionProcessor::changeMode(const Action& action)
{
    // The session engine measures the pause since this stamp when the next session starts.
    holder_.preferences().setLastLockTimeStamp(time_.now().toMillisecondsSinceEpoch() + lastLockDelayMs);

    std::optional<QString> modeId;
    QString avatarId;
    QString userId;
    try {
        const DocumentMap& payload = action.payload().toMap();
        const std::optional<QString> mode = payloadText(payload, QStringLiteral("targetModeId"));
        const std::optional<QString> avatar = payloadText(payload, QStringLiteral("targetAvatarId"));
        const std::optional<QString> user = payloadText(payload, QStringLiteral("targetUserId"));
        HubShell* shell = hooks_.shell ? hooks_.shell() : nullptr;
        const std::optional<QString> context = shell && shell->hasNavigator()
            ? std::optional<QString>(QStringLiteral("navigator"))
            : std::nullopt;
        // A request without a mode takes a parent without one; targetRefusal refuses it for
        // anybody else.
        if (!avatar || !user || !context) {
            throw Exception(QStringLiteral("Cannot change mode. targetModeId: ") + nullable(mode)
                + QStringLiteral(", targetAvatarId: ") + nullable(avatar) + QStringLiteral(", targetUserId: ")
                + nullable(user) + QStringLiteral(", context: ") + nullable(context));
        }
        modeId = mode;
        avatarId = *avatar;
        userId = *user;
    } catch (const std::exception& error) {
        log_.error(QStringLiteral("Error processing changeModeRequest action: ") + errorText(error));
        throw;
    }

    if (const auto refusal = targetRefusal(avatarId, userId, modeId)) {
        refuse(action, *refusal);
        co_return;
    }

    if (SessionControl* session = hooks_.session ? hooks_.session() : nullptr) {
        const std::optional<Avatar>& selectedAvatar = streams_.selectedAvatar.currentValue();
        if (selectedAvatar && selectedAvatar->id() != avatarId)
            co_await session->toggleSession(false, userLogoutReason);
        else if (streams_.selectedProfile.currentValue())
            co_await session->toggleSession(false, modeChangeReason);
    }

    if (HubShell* shell = hooks_.shell ? hooks_.shell() : nullptr) {
        try {
            shell->popToFirstRoute();
        } catch (...) {
            // A navigator that cannot pop stays where it is; the dashboard replaces it below.
        }
    }

    holder_.userId().add(userId);
    holder_.avatarId().add(avatarId);
    holder_.profileId().add(modeId);
    holder_.desktopSection().add(std::nullopt);

    if (HubShell* shell = hooks_.shell ? hooks_.shell() : nullptr)
        shell->navigateToDashboard();
    auto marked = markDone(action);
}

QCoro::Task<void> DeviceActionProcessor::correctTime(const Action& action, const QString& thisDevice)
{
    const Outcome<QString> address = co_await ipLookup_.lookup();
    if (!address)
        throw Exception(address.error().toString());

    DocumentMap body;
    body.insert(QStringLiteral("ip"), address.value());
    std::optional<QTimeZone> customZone;
    if (const std::optional<Device>& device = streams_.selectedDevice.currentValue()) {
        const std::optional<QString>& zone = device->fields().timezone;
        if (device->fields().customTimeZone && zone) {
            body.insert(QStringLiteral("timezone"), *zone);
            QString error;
            customZone = TimeService::lookUpZone(*zone, &error);
        }
    }

    const Outcome<HttpReply> reply = co_await functions_.callPlain(kGetAppTime, body);
    if (!reply)
        throw Exception(reply.error().toString());
    if (reply.value().status != 200)
        throw Exception(
            QStringLiteral("getAppTime error: Response code: ") + QString::number(reply.value().status));

    const AppTimeReply time
        = AppTimeReply::fromBody(reply.value().text(), customZone.value_or(CurrentTimeZone::zone()));
    DocumentMap fields;
    fields.insert(QStringLiteral("timeOffset"), time.offsetSecondsFrom(ClockSource::instance().nowMs()));
    if (time.zoneId())
        fields.insert(QStringLiteral("timezone"), *time.zoneId());
    auto updated = devices_.update(thisDevice, fields);
    auto marked = markDone(action);
}

QCoro::Task<void> DeviceActionProcessor::deviceLogout(const Action& action)
{
    // Signed out with the command still open, this PC would obey it again after every
    // sign-in for a day.
    const Outcome<void> marked = co_await markDone(action);
    if (!marked) {
        log_.warnN(QStringLiteral("Device logout not carried out: its done mark was not written"));
        co_return;
    }
    if (hooks_.signOut)
        co_await hooks_.signOut();
}

QCoro::Task<void> DeviceActionProcessor::avatarLogout(const Action& action)
{
    auto marked = markDone(action);
    if (hooks_.avatarSignOut)
        co_await hooks_.avatarSignOut(std::nullopt);
}

bool DeviceActionProcessor::familyListsDelivered() const
{
    return streams_.listOfAvatars.currentValue() && streams_.listOfDevices.currentValue()
        && streams_.listOfProfiles.currentValue();
}

void DeviceActionProcessor::watchFamilyLists()
{
    const auto arrived = [this](const auto&) {
        if (waitingForLists_ && familyListsDelivered())
            startPass();
    };
    avatarsHandle_ = streams_.listOfAvatars.listen(arrived);
    devicesHandle_ = streams_.listOfDevices.listen(arrived);
    profilesHandle_ = streams_.listOfProfiles.listen(arrived);
}

void DeviceActionProcessor::unwatchFamilyLists()
{
    streams_.listOfAvatars.removeListener(std::exchange(avatarsHandle_, {}));
    streams_.listOfDevices.removeListener(std::exchange(devicesHandle_, {}));
    streams_.listOfProfiles.removeListener(std::exchange(profilesHandle_, {}));
}

std::optional<QString> DeviceActionProcessor::senderRefusal(
    const Action& action, ActionType kind, const QString& thisDevice) const
{
    // This PC's own selection screen and its blacklist send commands in the child's name.
    if (action.deviceId() == thisDevice)
        return std::nullopt;
    const QList<Device> devices = streams_.listOfDevices.currentValue().value_or(QList<Device>());
    const bool familyDevice = action.deviceId()
        && std::any_of(
            devices.begin(), devices.end(), [&](const Device& d) { return d.id() == *action.deviceId(); });
    // A parent's web console is no device: its commands name none, and count only from a
    // manager.
    const bool fromConsole = action.deviceId().value_or(QString()).isEmpty() && needsManager(kind);
    if (!familyDevice && !fromConsole)
        return unknownSenderDeviceReason;
    if (!needsManager(kind))
        return std::nullopt;
    const QList<Avatar> avatars = streams_.listOfAvatars.currentValue().value_or(QList<Avatar>());
    const bool fromManager = !action.userId().isEmpty()
        && std::any_of(avatars.begin(), avatars.end(),
            [&](const Avatar& a) { return a.isAdmin() && a.userId() == action.userId(); });
    if (!fromManager)
        return senderNotManagerReason;
    return std::nullopt;
}

std::optional<QString> DeviceActionProcessor::targetRefusal(
    const QString& avatarId, const QString& userId, const std::optional<QString>& modeId) const
{
    const QList<Avatar> avatars = streams_.listOfAvatars.currentValue().value_or(QList<Avatar>());
    const auto avatar
        = std::find_if(avatars.begin(), avatars.end(), [&](const Avatar& a) { return a.id() == avatarId; });
    if (avatar == avatars.end())
        return unknownTargetAvatarReason;
    if (avatar->userId() != userId)
        return targetUserMismatchReason;
    // Only a parent goes without a mode: a child's session needs the mode's limits.
    if (!modeId)
        return avatar->isAdmin() ? std::nullopt : std::optional<QString>(childWithoutModeReason);
    const QList<Profile> modes = streams_.listOfProfiles.currentValue().value_or(QList<Profile>());
    if (std::none_of(modes.begin(), modes.end(), [&](const Profile& p) { return p.id() == *modeId; }))
        return unknownTargetModeReason;
    return std::nullopt;
}

void DeviceActionProcessor::refuse(const Action& action, const QString& reason)
{
    log_.warnN(QStringLiteral("Refused device action ") + action.id().value_or(QString())
        + QStringLiteral(": ") + reason + QStringLiteral(" (") + action.action()
        + QStringLiteral(" from device ") + action.deviceId().value_or(QStringLiteral("null"))
        + QStringLiteral(", user ") + action.userId() + u')');
    auto marked = markFailed(action, reason);
}

QCoro::Task<Outcome<void>> DeviceActionProcessor::markDone(Action action)
{
    Action::Changes changes;
    changes.doneAt = time_.now();
    return mark(std::move(action), std::move(changes), QStringLiteral("done"));
}

QCoro::Task<Outcome<void>> DeviceActionProcessor::markFailed(Action action, QString reason)
{
    Action::Changes changes;
    changes.failedAt = time_.now();
    changes.failureReason = std::move(reason);
    return mark(std::move(action), std::move(changes), QStringLiteral("failed"));
}

QCoro::Task<Outcome<void>> DeviceActionProcessor::mark(Action action, Action::Changes changes, QString what)
{
    const Outcome<void> written = co_await actions_.set(action.copyWith(std::move(changes)));
    if (!written) {
        log_.warnN(QStringLiteral("Could not mark device action ") + action.id().value_or(QString())
            + QStringLiteral(" ") + what + QStringLiteral(": ") + written.error().toString());
    }
    co_return written;
}

} // namespace zentavo
