#pragma once

#include <QString>

namespace zentavo {

// The names both sides of the native host boundary agree on: channels, methods, events and
// the few fixed arguments.
struct NativeNames {
    NativeNames() = delete;

    // ---- Channels ----
    static inline const QString methodChannel = QStringLiteral("zentavo/methodChannel");
    static inline const QString eventChannel = QStringLiteral("zentavo/eventStream");
    static inline const QString notificationsChannel = QStringLiteral("zentavo/windows/notifications");
    // The phones' channels; a desktop host answers every call on them as not implemented.
    static inline const QString familyControlChannel = QStringLiteral("family_control_events");
    static inline const QString familyControlLogChannel = QStringLiteral("family_control_log_stream");
    static inline const QString androidSystemChannel = QStringLiteral("android_system_methods");

    // ---- Methods of the method channel ----
    static inline const QString forceLock = QStringLiteral("forceLock");
    static inline const QString forceUnlock = QStringLiteral("forceUnlock");
    static inline const QString enableMinimizeButton = QStringLiteral("enableMinimizeButton");
    static inline const QString disableMinimizeButton = QStringLiteral("disableMinimizeButton");
    static inline const QString setUninstallProtection = QStringLiteral("setUninstallProtection");
    static inline const QString createMonitoringBackgroundProcess
        = QStringLiteral("createMonitoringBackgroundProcess");
    static inline const QString stopMonitoringBackgroundProcess
        = QStringLiteral("stopMonitoringBackgroundProcess");
    static inline const QString setWebRules = QStringLiteral("setWebRules");
    static inline const QString clearWebRules = QStringLiteral("clearWebRules");
    static inline const QString getRunningApps = QStringLiteral("getRunningApps");
    // The applications a parent may pick for this PC (a JSON array text of process names); a
    // host without such a list answers not implemented, and the running programs stand in.
    static inline const QString getInstalledApps = QStringLiteral("getInstalledApps");
    static inline const QString terminateApps = QStringLiteral("terminateApps");
    static inline const QString getProcessDisplayName = QStringLiteral("getProcessDisplayName");
    static inline const QString moveWindowsToFront = QStringLiteral("moveWindowsToFront");
    static inline const QString quit = QStringLiteral("quit");
    static inline const QString sleepDevice = QStringLiteral("sleepDevice");
    static inline const QString restartDevice = QStringLiteral("restartDevice");
    static inline const QString shutdownDevice = QStringLiteral("shutdownDevice");
    static inline const QString isOrvaneInstalled = QStringLiteral("isOrvaneInstalled");
    static inline const QString getOrCreateDeviceId = QStringLiteral("getOrCreateDeviceId");
    static inline const QString storeDeviceId = QStringLiteral("storeDeviceId");
    // Of the notifications channel.
    static inline const QString showNotification = QStringLiteral("showNotification");

    // ---- Arguments ----
    static inline const QString watchdogName = QStringLiteral("com.maravel-balance");
    static inline const QString deviceIdKey = QStringLiteral("deviceId");
    static inline const QString titleKey = QStringLiteral("title");
    static inline const QString bodyKey = QStringLiteral("body");

    // ---- Events of the event channel ----
    static inline const QString closeWindowClick = QStringLiteral("closeWindowClick");
    static inline const QString quitMenuClick = QStringLiteral("quitMenuClick");
    static inline const QString quitShortcut = QStringLiteral("quitShortcut");
    static inline const QString screenIsLocked = QStringLiteral("screenIsLocked");
    static inline const QString screenIsUnlocked = QStringLiteral("screenIsUnlocked");
    static inline const QString multiUsersScreenLocked = QStringLiteral("multiUsersScreenLocked");
    static inline const QString willPowerOff = QStringLiteral("willPowerOff");
};

} // namespace zentavo
