#pragma once

namespace zentavo {

class ActionService;
class AppSharedPreferences;
class DeviceService;
class GlobalDataHolder;
class HeartbeatMetricsService;
class LogService;
class ModeRuleService;
class NotificationService;
class OrvaneInstall;
class SelectedDependenciesService;
class TimeService;

// What a device's health panel, heartbeat chart and its users, modes and staff tabs read and
// write, filled by the app's view makers (tests fill it from their rigs).
struct DevicesServices {
    SelectedDependenciesService& hub;
    GlobalDataHolder& holder;
    TimeService& time;
    DeviceService& devices;
    ModeRuleService& modeRules;
    ActionService& actions;
    NotificationService& notifications;
    HeartbeatMetricsService& heartbeats;
    AppSharedPreferences& preferences;
    LogService& log;
    // The companion product's installer; without it every device gets the fix guide.
    OrvaneInstall* orvane = nullptr;
};

} // namespace zentavo
