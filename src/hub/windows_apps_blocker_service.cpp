#include "hub/windows_apps_blocker_service.h"

#include "foundation/clock_source.h"
#include "foundation/document_value.h"
#include "foundation/json_codec.h"
#include "foundation/log_service.h"
#include "hub/desktop_native_methods.h"
#include "hub/local_notification_service.h"

#include <exception>

namespace zentavo {

WindowsAppsBlockerService::WindowsAppsBlockerService(DesktopNativeMethods& native, LogService& log,
    LocalNotificationService& notifications, QStringList protectedNames)
    : native_(native)
    , log_(log)
    , notifications_(notifications)
    , protectedNames_(std::move(protectedNames))
    , rules_({}, {}, protectedNames_)
{
}

void WindowsAppsBlockerService::startAppsBlocker()
{
    superviseTimer_.cancel();
    superviseApps();
    superviseTimer_ = ClockSource::periodic(superviseIntervalMs, nullptr, [this] { superviseApps(); });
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
    // one does not count twice.
    passCounter_ = AppsBlockerRules::nextPassCounter(passCounter_);
    if (rules_.isEmpty())
        co_return;
    const AppsBlockerRules rules = rules_;
    const std::optional<QStringList> running = co_await fetchRunning();
    if (!running)
        co_return;
    QStringList offending = rules.offending(*running);
    if (!offending.isEmpty())
        terminate(std::move(offending));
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
