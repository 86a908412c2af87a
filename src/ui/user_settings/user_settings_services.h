#pragma once

#include <QString>

#include <functional>

namespace zentavo {

class ActionService;
class AppSharedPreferences;
class AuthService;
class AvatarService;
class EmailService;
class FirestoreProvider;
class GlobalDataHolder;
class ImageUploadUtils;
class LogService;
class ProfileService;
class SelectedDependenciesService;
class TimeService;
class UserService;

// What the per-user settings view reads and writes, filled by the app's view makers (tests
// fill it from their rigs).
struct UserSettingsServices {
    SelectedDependenciesService& hub;
    GlobalDataHolder& holder;
    TimeService& time;
    UserService& users;
    AvatarService& avatars;
    ProfileService& profiles;
    ActionService& actions;
    // The store a member's deletion is committed to, in one batch.
    FirestoreProvider& store;
    AppSharedPreferences& preferences;
    LogService& log;
    // The details tab's e-mail requests and the address's deliverability check.
    AuthService& auth;
    EmailService& emails;
    // The program's own address (the web build's page address); empty on the desktop.
    std::function<QString()> address {};
    // The picture editor's uploads of a member's own picture; none offers no upload.
    ImageUploadUtils* uploads = nullptr;
};

} // namespace zentavo
