#pragma once

#include <QString>

#include <functional>

namespace zentavo {

class AccountService;
class ActivityTemplateService;
class AppSharedPreferences;
class AuthService;
class GlobalDataHolder;
class LocalisationServiceNew;
class LogService;
class SelectedDependenciesService;
class TimeService;
class UrlOpener;

// What the sign-up wizard reads and writes, filled by the app's page makers.
struct OnboardingServices {
    AuthService& authService;
    AccountService& accounts;
    ActivityTemplateService& templates;
    SelectedDependenciesService& hub;
    GlobalDataHolder& holder;
    AppSharedPreferences& preferences;
    LocalisationServiceNew& localisation;
    TimeService& time;
    LogService& log;
    UrlOpener& urls;
    // The region the family's currency is derived from ("" when unknown).
    std::function<QString()> regionCode {};
};

} // namespace zentavo
