#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace zentavo {

class DesktopService;
class SelectedDependenciesService;
class TrackingService;
class WindowsAppsBlockerService;

// What the desktop main screen reads and connects, filled by the app's page makers (tests
// fill it from their rigs). The engine's three parts are absent where no desktop host runs.
// The two views it chooses between come from makers, since the child's dashboard is another
// feature's screen.
struct MainScreenServices {
    using AvatarPage = std::function<std::unique_ptr<QWidget>(const QString& avatarId)>;

    SelectedDependenciesService& hub;
    TrackingService* tracking = nullptr;
    WindowsAppsBlockerService* appsBlocker = nullptr;
    DesktopService* desktop = nullptr;
    // The parent's dashboard shell for a parent's avatar id.
    AvatarPage parentDashboard;
    // The child's dashboard for a child's avatar id.
    AvatarPage childDashboard;
};

} // namespace zentavo
