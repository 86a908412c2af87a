#pragma once

namespace zentavo {

class AppSharedPreferences;
class AuthService;
class DesktopNativeMethods;
class DeviceIdService;
class DeviceService;
class FirebaseAuth;
class GlobalDataHolder;
class LocalisationServiceNew;
class LogService;
class SelectedDependenciesService;

// What the splash screens and the post-login check read and call, filled by the app's page
// makers (tests fill it from their rigs). The three desktop-only parts are absent on the web.
struct SplashServices {
    LocalisationServiceNew& localisation;
    FirebaseAuth& auth;
    AuthService& authService;
    GlobalDataHolder& holder;
    SelectedDependenciesService& hub;
    AppSharedPreferences& preferences;
    LogService& log;
    DeviceService* devices = nullptr;
    DeviceIdService* deviceIds = nullptr;
    DesktopNativeMethods* native = nullptr;
};

} // namespace zentavo
