#include "hub/windows_apps_blocker_service.h"

#include "foundation/clock_source.h"
#include "foundation/document_value.h"
#include "foundation/json_codec.h"
#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "hub/desktop_native_methods.h"
#include "hub/hub_streams.h"
#include "hub/local_notification_service.h"
#include "hub/orvane_bridge.h"
#include "services/application_service.h"
#include "services/device_service.h"
#include "services/selected_ids_source.h"

#include <algorithm>
#include <exception>

namespace zentavo {

WindowsAppsBlockerService::WindowsAppsBlockerService(DesktopNativeMethods& native, LogService& log,
    LocalNotificationService& notifications, ApplicationService& applications, DeviceService& devices,
    DesktopService* desktop, SelectedIdsSource& selectedIds, const HubStreams& hub,
    QStringList protectedNames)
    : native_(native)
    , log_(log)
    , notifications_(notifications)
    , protectedNames_(std::move(protectedNames))
    , rules_({}, {}, protectedNames_)
    , applications_(applications)
    , selectedIds_(selectedIds)
    , hub_(hub)
    , devices_(devices)
    , desktop_(desktop)
{
    startSyncOrvaneState();
}

WindowsAppsBlockerService::~WindowsAppsBlockerService()
{
    *alive_ = false;
}

void WindowsAppsBlockerService::startAppsBlocker()
{
    superviseTimer_.cancel();
    idleSinceMs_.reset();
    supervising_ = true;
    superviseApps();
    if (!idleSinceMs_)
        superviseEveryInterval(0);

    const std::optional<QString>& deviceId = selectedIds_.deviceId().currentValue();
    if (!deviceId) {
        log_.warnN(QStringLiteral("Cannot start listening saved desktop apps, deviceId is null"));
        deviceRetryTimer_ = ClockSource::singleShot(deviceRetryMs, nullptr, [this] { startAppsBlocker(); });
        return;
    }
    savedAppsSubscription_.cancel();
    savedAppsSubscription_ = applications_.desktopApplicationsStream(*deviceId).listen(
        [this](const QList<DesktopApplication>& saved) { savedProcesses_ = saved; });
}

void WindowsAppsBlockerService::superviseEveryInterval(int passed)
{
    idleSinceMs_.reset();
    for (int i = 0; i < passed; ++i)
        passCounter_ = AppsBlockerRules::nextPassCounter(passCounter_);
    superviseTimer_ = ClockSource::aligned(superviseIntervalMs, nullptr, [this] { superviseApps(); });
}

void WindowsAppsBlockerService::idleUntilSyncPass()
{
    // The passes before the one whose counter is 0 would only count.
    int counting = 0;
    for (int counter = passCounter_; counter != 0; counter = AppsBlockerRules::nextPassCounter(counter))
        ++counting;
    idleSinceMs_ = ClockSource::instance().elapsedMs();
    superviseTimer_ = ClockSource::singleShot((counting + 1) * superviseIntervalMs, nullptr, [this] {
        passCounter_ = 0;
        superviseEveryInterval(0);
        superviseApps();
    });
}

const QHash<QString, QStringList>* WindowsAppsBlockerService::appsMapping()
{
    if (!appsMapping_) {
        const LocKey key(QStringLiteral("global"), QStringLiteral("windows_migration_apps_mapping"));
        const QString text = key.text();
        DocumentValue decoded;
        try {
            decoded = JsonCodec::parse(text.toUtf8());
        } catch (const std::exception&) {
            decoded = DocumentValue(DocumentMap {});
        }
        // A JSON null is read again next time; anything else but an object maps nothing.
        if (decoded.isNull())
            return nullptr;
        QHash<QString, QStringList> mapping;
        if (decoded.isMap()) {
            const DocumentMap& entries = decoded.toMap();
            for (const auto& [name, value] : entries) {
                const QString joined = value.isText() ? value.toText() : value.toString();
                QStringList names;
                for (const QString& piece : joined.split(QLatin1Char(','))) {
                    if (!piece.trimmed().isEmpty())
                        names.append(piece.trimmed());
                }
                mapping.insert(name, names);
            }
        }
        appsMapping_ = std::move(mapping);
    }
    return &*appsMapping_;
}

void WindowsAppsBlockerService::restrictedApps(const QStringList& allowed, const QStringList& blocked)
{
    const QHash<QString, QStringList>* mapping = appsMapping();
    const auto mapped = [mapping](const QStringList& names) {
        if (!mapping || mapping->isEmpty())
            return names;
        QStringList result;
        for (const QString& name : names) {
            const auto it = mapping->constFind(name);
            if (it == mapping->constEnd())
                result.append(name);
            else
                result.append(*it);
        }
        return result;
    };
    const QStringList nextBlocked = mapped(blocked);
    const QStringList nextAllowed = mapped(allowed);
    if (!nextBlocked.isEmpty()) {
        log_.info(QStringLiteral("BLOCK APPS. Block: ") + QString::number(nextBlocked.size())
            + QLatin1Char(' ') + nextBlocked.join(QStringLiteral(", ")));
    }
    if (!nextAllowed.isEmpty())
        log_.info(QStringLiteral("ALLOW APPS. Allow: ") + QString::number(nextAllowed.size()));
    if (nextBlocked.isEmpty() && nextAllowed.isEmpty())
        log_.info(QStringLiteral("ALL APPS ALLOWED"));
    if (nextBlocked == blocked_ && nextAllowed == allowed_)
        return;
    blocked_ = nextBlocked;
    allowed_ = nextAllowed;
    rules_ = AppsBlockerRules(blocked_, allowed_, protectedNames_);
    if (idleSinceMs_ && !rules_.isEmpty()) {
        // A list to keep in force: the passes go on from where the count would be.
        const qint64 slept = ClockSource::instance().elapsedMs() - *idleSinceMs_;
        superviseEveryInterval(static_cast<int>(std::max<qint64>(slept, 0) / superviseIntervalMs));
    }
}

void WindowsAppsBlockerService::setWebRules(const WebRules& rules)
{
    webRules_ = rules;
    webRulesResendTimer_.cancel();
    sendWebRules();
    webRulesResendTimer_ = ClockSource::aligned(webRulesResendMs, nullptr, [this] { sendWebRules(); });
}

void WindowsAppsBlockerService::sendWebRules()
{
    if (!webRules_)
        return;
    // Host errors are swallowed by the bridge; the next re-send repeats the attempt.
    static_cast<void>(native_.setWebRules(*webRules_));
}

QCoro::Task<Outcome<void>> WindowsAppsBlockerService::clearWebRules()
{
    webRulesResendTimer_.cancel();
    webRules_.reset();
    co_return co_await native_.clearWebRules();
}

void WindowsAppsBlockerService::startSyncOrvaneState()
{
    orvaneSyncTimer_.cancel();
    orvaneRetryTimer_.cancel();
    syncOrvaneState();
    orvaneSyncTimer_ = ClockSource::aligned(orvaneSyncMs, nullptr, [this] { syncOrvaneState(); });
}

QCoro::Task<void> WindowsAppsBlockerService::syncOrvaneState()
{
    const std::optional<Device>& device = hub_.selectedDevice.currentValue();
    if (!device) {
        // Said once while the PC has no device, not at every retry: each line is kept in the
        // preferences with a disk sync, three times a minute on a PC nobody has linked yet.
        if (!orvaneSkipLogged_)
            log_.warnN(
                QStringLiteral("The method syncOrvaneState skipped, retry in 20 seconds. Device is null"));
        orvaneSkipLogged_ = true;
        // On the shared grid of whole seconds: the retry and its warning come in the wake-up
        // of a timer due then (the sign-in page's countdown) rather than in one of their own.
        orvaneRetryTimer_ = ClockSource::alignedSingleShot(
            orvaneRetryMs, retryGridMs, nullptr, [this] { startSyncOrvaneState(); });
        co_return;
    }
    // A device that goes again is said again.
    orvaneSkipLogged_ = false;
    const QString deviceId = device->id();
    const std::shared_ptr<bool> alive = alive_;
    const Outcome<bool> installed = co_await OrvaneBridge::isInstalled(desktop_);
    if (!*alive)
        co_return;
    if (!installed.ok()) {
        log_.error(QStringLiteral("Companion product check failed: ") + installed.error().message());
        co_return;
    }
    const DocumentMap state { { orvaneInstalledField, installed.value() } };
    const QString stateText = DocumentValue(state).toString();
    if (stateText == lastOrvaneState_)
        co_return;
    lastOrvaneState_ = stateText;
    const Outcome<void> written = co_await devices_.update(deviceId, state);
    if (!written.ok())
        log_.error(QStringLiteral("Companion flag could not be written: ") + written.error().message());
}

QCoro::Task<void> WindowsAppsBlockerService::superviseApps()
{
    // The counter moves before the pass awaits the host, so a pass that overlaps the next
    // one reads its own value.
    const bool syncPass = passCounter_ == 0;
    passCounter_ = AppsBlockerRules::nextPassCounter(passCounter_);
    if (rules_.isEmpty() && !syncPass) {
        if (supervising_ && !idleSinceMs_)
            idleUntilSyncPass();
        co_return;
    }
    const AppsBlockerRules rules = rules_;
    // The host may answer after the service is gone (the program quitting).
    const std::shared_ptr<bool> alive = alive_;
    std::optional<QStringList> running;
    if (!rules.isEmpty()) {
        running = co_await fetchRunning();
        if (!*alive || !running)
            co_return;
        QStringList offending = rules.offending(*running);
        if (!offending.isEmpty())
            terminate(std::move(offending));
    }
    if (!syncPass)
        co_return;
    // The applications a parent picks from: the host's list of them where it has one (on
    // Linux: the desktop entries and the child's own programs), not whatever runs. With no
    // list in force the running programs are listed only for a host without such a list: a
    // walk over every process of the machine, each sync pass, that nothing would read.
    const std::optional<QStringList> offered = co_await fetchInstalled();
    if (!*alive)
        co_return;
    if (!offered && !running) {
        running = co_await fetchRunning();
        if (!*alive || !running)
            co_return;
    }
    startSyncInstalledApps(offered ? *offered : *running);
}

QCoro::Task<void> WindowsAppsBlockerService::startSyncInstalledApps(QStringList running)
{
    const std::optional<QString>& deviceId = selectedIds_.deviceId().currentValue();
    if (!hub_.selectedDevice.currentValue() || !savedProcesses_ || !deviceId) {
        log_.warnN(
            QStringLiteral("The method startSyncInstalledApps skipped. Device or savedProcesses is null"));
        // The counter already moved for this pass: the next pass syncs again.
        passCounter_ = 0;
        co_return;
    }
    QSet<QString> saved;
    for (const DesktopApplication& application : *savedProcesses_) {
        if (application.windowsInstalled())
            saved.insert(application.windowsInstalled()->processName());
    }
    const QString device = *deviceId;
    const std::shared_ptr<bool> alive = alive_;
    QList<DesktopApplication> made;
    for (const QString& name : running) {
        if (saved.contains(name))
            continue;
        const Outcome<QString> displayName = co_await native_.getProcessDisplayName(name);
        if (!*alive)
            co_return;
        if (!displayName.ok()) {
            log_.error(QStringLiteral("Display name of ") + name + QStringLiteral(" failed: ")
                + displayName.error().message());
            co_return;
        }
        made.append(DesktopApplication(DesktopApplication::keyOfProcess(name),
            WindowsInstalledApp(displayName.value(), name), std::nullopt));
    }
    if (made.isEmpty())
        co_return;
    const Outcome<void> uploaded = co_await applications_.uploadDesktopApplicationsNew(made, device);
    if (*alive && !uploaded.ok())
        log_.error(QStringLiteral("Desktop applications upload failed: ") + uploaded.error().message());
}

QCoro::Task<std::optional<QStringList>> WindowsAppsBlockerService::fetchInstalled()
{
    const std::shared_ptr<bool> alive = alive_;
    const Outcome<std::optional<DocumentValue>> answer = co_await native_.fetchInstalledApps();
    if (!*alive || (answer.ok() && !answer.value()))
        co_return std::nullopt;
    if (!answer.ok()) {
        log_.error(QStringLiteral("Installed apps could not be fetched: ") + answer.error().message());
        co_return std::nullopt;
    }
    co_return namesOf(*answer.value(), QStringLiteral("Installed apps"));
}

std::optional<QStringList> WindowsAppsBlockerService::namesOf(
    const DocumentValue& answer, const QString& what)
{
    DocumentValue list;
    try {
        list = answer.isText() ? JsonCodec::parse(answer.toText().toUtf8()) : DocumentValue();
    } catch (const std::exception&) {
        list = DocumentValue();
    }
    if (!list.isList()) {
        log_.error(what + QStringLiteral(" answer is not a list: ") + answer.toString());
        return std::nullopt;
    }
    QStringList names;
    names.reserve(list.toList().size());
    for (const DocumentValue& item : list.toList())
        names.append(item.isText() ? item.toText() : item.toString());
    return names;
}

QCoro::Task<std::optional<QStringList>> WindowsAppsBlockerService::fetchRunning()
{
    const std::shared_ptr<bool> alive = alive_;
    const Outcome<DocumentValue> answer = co_await native_.fetchRunningApps();
    if (!*alive)
        co_return std::nullopt;
    if (!answer.ok()) {
        log_.error(QStringLiteral("Running apps could not be fetched: ") + answer.error().message());
        co_return std::nullopt;
    }
    co_return namesOf(answer.value(), QStringLiteral("Running apps"));
}

QCoro::Task<void> WindowsAppsBlockerService::terminate(QStringList offending)
{
    const Outcome<bool> ended = co_await native_.terminateApps(offending);
    if (!ended.ok()) {
        log_.error(QStringLiteral("Apps could not be terminated: ") + ended.error().message());
        co_return;
    }
    if (ended.value()) {
        notifications_.showMultiplatformNotification(QStringLiteral("Warning"),
            AppsBlockerRules::blockedNotificationBody(offending), LocalNotificationService::appsBlockedKey);
    }
}

} // namespace zentavo
