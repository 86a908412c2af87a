#pragma once

namespace zentavo {

class AvatarService;
class LogService;
class SelectedDependenciesService;
class TimeService;
class UserService;

// What a person's notification settings tab reads and writes, filled by the app's registry
// (tests fill it from their rigs).
struct NotificationSettingsServices {
    SelectedDependenciesService& hub;
    UserService& users;
    AvatarService& avatars;
    TimeService& time;
    LogService& log;
};

} // namespace zentavo
