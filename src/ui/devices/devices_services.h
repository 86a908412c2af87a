#pragma once

namespace zentavo {

class ActionService;
class AppSharedPreferences;
class AuthService;
class DeviceService;
class GlobalDataHolder;
class HeartbeatMetricsService;
class LogService;
class ModeRuleService;
class NotificationService;
class OrvaneInstall;
class SelectedDependenciesService;
class TimeService;

// What the devices section, a device's popup with its health panel, heartbeat chart and its
// users, modes and staff tabs, and the pairing dialogs read and write, filled by the app's view makers (tests
// fill it from their rigs).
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
    // The parent's side of linking a new PC; without it the link dialog watches nothing.
    AuthService* auth = nullptr;
};

} // namespace zentavo
