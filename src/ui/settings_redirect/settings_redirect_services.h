#pragma once

namespace zentavo {

class AppSharedPreferences;
class GlobalDataHolder;
class LogService;

// What the notification-settings redirect reads and writes, filled by the web page makers.
struct SettingsRedirectServices {
    GlobalDataHolder& holder;
    AppSharedPreferences& preferences;
    LogService& log;
};

} // namespace zentavo
