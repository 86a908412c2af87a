#include "hub/windows_apps_blocker_service.h"

#include "foundation/clock_source.h"
#include "foundation/document_value.h"
#include "foundation/json_codec.h"
#include "foundation/log_service.h"
#include "hub/desktop_native_methods.h"
#include "hub/hub_streams.h"
#include "hub/local_notification_service.h"
#include "services/application_service.h"
#include "services/selected_ids_source.h"

#include <exception>

namespace zentavo {

WindowsAppsBlockerService::WindowsAppsBlockerService(DesktopNativeMethods& native, LogService& log,
    LocalNotificationService& notifications, ApplicationService& applications, SelectedIdsSource& selectedIds,
    const HubStreams& hub, QStringList protectedNames)
    : native_(native)
    , log_(log)
    , notifications_(notifications)
    , protectedNames_(std::move(protectedNames))
    , rules_({}, {}, protectedNames_)
    , applications_(applications)
    , selectedIds_(selectedIds)
    , hub_(hub)
{
}

void WindowsAppsBlockerService::startAppsBlocker()
{
    superviseTimer_.cancel();
    superviseApps();
    superviseTimer_ = ClockSource::periodic(superviseIntervalMs, nullptr, [this] { superviseApps(); });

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

void WindowsAppsBlockerService::setLists(const QStringList& blocked, const QStringList& allowed)
{
    if (blocked == blocked_ && allowed == allowed_)
        return;
    blocked_ = blocked;
    allowed_ = allowed;
    rules_ = AppsBlockerRules(blocked_, allowed_, protectedNames_);
}

QCoro::Task<void> WindowsAppsBlockerService::superviseApps()
{
    // The counter moves before the pass awaits the host, so a pass that overlaps the next
    // one reads its own value.
    const bool syncPass = passCounter_ == 0;
    passCounter_ = AppsBlockerRules::nextPassCounter(passCounter_);
    if (rules_.isEmpty() && !syncPass)
        co_return;
    const AppsBlockerRules rules = rules_;
    const std::optional<QStringList> running = co_await fetchRunning();
    if (!running)
        co_return;
    QStringList offending = rules.offending(*running);
    if (!offending.isEmpty())
        terminate(std::move(offending));
    if (syncPass)
        startSyncInstalledApps(*running);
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
    QList<DesktopApplication> made;
    for (const QString& name : running) {
        if (saved.contains(name))
            continue;
        const Outcome<QString> displayName = co_await native_.getProcessDisplayName(name);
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
    if (!uploaded.ok())
        log_.error(QStringLiteral("Desktop applications upload failed: ") + uploaded.error().message());
}

QCoro::Task<std::optional<QStringList>> WindowsAppsBlockerService::fetchRunning()
{
    const Outcome<DocumentValue> answer = co_await native_.fetchRunningApps();
    if (!answer.ok()) {
        log_.error(QStringLiteral("Running apps could not be fetched: ") + answer.error().message());
        co_return std::nullopt;
    }
    DocumentValue list;
    try {
        list = answer.value().isText() ? JsonCodec::parse(answer.value().toText().toUtf8()) : DocumentValue();
    } catch (const std::exception&) {
        list = DocumentValue();
    }
    if (!list.isList()) {
        log_.error(QStringLiteral("Running apps answer is not a list: ") + answer.value().toString());
        co_return std::nullopt;
    }
    QStringList names;
    names.reserve(list.toList().size());
    for (const DocumentValue& item : list.toList())
        names.append(item.isText() ? item.toText() : item.toString());
    co_return names;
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
