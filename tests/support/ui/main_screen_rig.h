#pragma once

#include "services/app_lifecycle_state_service.h"
#include "services/application_service.h"
#include "services/online_status_service.h"
#include "services/screen_lock_service.h"
#include "services/time_bar_service.h"
#include "support/ui/screen_rig.h"
#include "ui/main/main_screen_services.h"
#include "ui/main/shell_services.h"
#include "ui/main/update_notice_services.h"

#include <memory>

namespace zentavo {

class LocalNotificationService;
class TrackingService;
class WindowsAppsBlockerService;

// The screen rig with the desktop engine behind the main screen: the session engine and the
// process supervision over the rig's fake native host (every host call lands there), and the
// main screen's services with pages named after the screens they stand for
// ("DashboardScreenNew", "MobileChildStyleDashboard") that record the avatar id they got.
// The shell's services show every other feature's view as an empty widget named after it,
// recorded with its arguments; its power calls go to the hub rig's recording native methods.
struct MainScreenRig : ScreenRig {
    struct ShownView {
        QString screen;
        DocumentMap arguments;
        bool dialog = false;
    };

    MainScreenRig();
    ~MainScreenRig();

    // Writes the family and selects the parent on this PC (and this PC, with `withDevice`).
    void selectParentOnPc(bool withDevice = true);
    // The hub holds the account, its avatars, the selected user and the mode.
    bool familyReady() const;
    // The views shown of that class, oldest first.
    QList<ShownView> shown(const QString& screen) const;

    // How often the host was asked for a method since the last clearCalls().
    int hostCalls(const QString& method) const;
    // Moves the fake clock and lets the store deliver.
    void advance(qint64 ms);

    std::unique_ptr<LocalNotificationService> notifications;
    OnlineStatusService online;
    ScreenLockService screenLock { pins.preferences() };
    AppLifecycleStateService lifecycle;
    TimeBarService timeBar { pins.time() };
    ApplicationService applications;
    std::unique_ptr<WindowsAppsBlockerService> blocker;
    std::unique_ptr<TrackingService> engine;
    std::unique_ptr<MainScreenServices> services;
    QStringList madePages;
    QList<ShownView> views;
    std::unique_ptr<UpdateNoticeServices> updateNotice;
    std::unique_ptr<ShellServices> shell;
};

} // namespace zentavo
