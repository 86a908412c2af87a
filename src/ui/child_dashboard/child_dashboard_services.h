#pragma once

#include "ui/child_dashboard/child_dashboard_pages.h"

namespace zentavo {

class ActivityService;
class DesktopService;
class GlobalDataHolder;
class OnlineStatusSource;
class SelectedDependenciesService;
class TimeService;
class TrackingService;
struct PinServices;

// What the child's dashboard and its history read and call, filled by the app's page makers
// (tests fill it from their rigs). The session engine and the desktop service exist on the
// desktop host only.
struct ChildDashboardServices {
    GlobalDataHolder& holder;
    SelectedDependenciesService& hub;
    ActivityService& activities;
    TimeService& time;
    const PinServices* pins = nullptr;
    TrackingService* tracking = nullptr;
    DesktopService* desktop = nullptr;
    const OnlineStatusSource* online = nullptr;
    ChildDashboardPages pages {};
};

} // namespace zentavo
