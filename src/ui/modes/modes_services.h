#pragma once

#include "widgets/app_lists/app_lists_services.h"

namespace zentavo {

class ActionService;
class AppCategoryService;
class AppSharedPreferences;
class GlobalDataHolder;
class HttpClient;
class LogService;
class ModeRuleService;
class ProfileService;
class SelectedDependenciesService;
class TimeService;
class UUIDService;
class UrlOpener;

// What the modes screen, the mode view, the new-mode dialog and wizard, the time slot and
// daily-limit dialogs and the last-mode check read and write, filled by the app's view makers
// (tests fill it from their rigs).
struct ModesServices {
    SelectedDependenciesService& hub;
    GlobalDataHolder& holder;
    TimeService& time;
    ProfileService& profiles;
    ModeRuleService& modeRules;
    ActionService& actions;
    const UUIDService& uuids;
    LogService& log;
    // The apps tab: the mode's own app lists and the account's categories.
    AppCategoryService& appCategories;
    AppListsServices lists;
    // The web tab: the web-block catalogue over the program's client and its cached copy, and
    // the companion browser's download page.
    HttpClient& http;
    AppSharedPreferences& preferences;
    UrlOpener& urls;
};

} // namespace zentavo
