#pragma once

namespace zentavo {

class AppSharedPreferences;
class AuthService;
class FirebaseAuth;
class GlobalDataHolder;
class LocalisationServiceNew;
class LogService;
class SelectedDependenciesService;
class TimeService;
class UrlOpener;

// What the browser's hand-off pages and the sign-up finish page use, filled by the app's page
// makers.
struct WebGetStartedServices {
    AuthService& authService;
    LocalisationServiceNew& localisation;
    FirebaseAuth& auth;
    GlobalDataHolder& holder;
    SelectedDependenciesService& hub;
    AppSharedPreferences& preferences;
    TimeService& time;
    UrlOpener& urls;
    LogService& log;
};

} // namespace zentavo
