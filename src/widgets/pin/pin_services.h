#pragma once

namespace zentavo {

class AppSharedPreferences;
class AuthService;
class GlobalDataHolder;
class LogService;
class NotificationService;
class QuitShortcutService;
class SelectedDependenciesService;
class TimeService;
class UnlockPinCodeService;
class UserService;

// What the PIN pad, the forgot-PIN view, the unlock and quit dialogs and the waiting screen's
// way out read and write. They are opened from many screens, so the app shell registers one
// set for the program (setShared) and each of them takes it unless given its own.
struct PinServices {
    GlobalDataHolder& holder;
    SelectedDependenciesService& hub;
    TimeService& time;
    AppSharedPreferences& preferences;
    LogService& log;
    NotificationService& notifications;
    UserService& users;
    AuthService& auth;
    UnlockPinCodeService& unlockPins;
    QuitShortcutService& quitCodes;

    // The program's set; none until the app shell registers it.
    static void setShared(const PinServices* services);
    static const PinServices* shared();
    // The given set, else the program's; StateError when neither exists.
    static const PinServices& resolve(const PinServices* given);
};

} // namespace zentavo
