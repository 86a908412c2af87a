#pragma once

namespace zentavo {

class FirestoreProvider;
class GlobalDataHolder;
class LogService;
class ProfileService;
class SelectedDependenciesService;
class TimeService;
class UUIDService;
class UserService;
class AvatarService;
class ImageUploadUtils;

// What the users page and the add-user wizard read and write, filled by the app's view makers
// (tests fill it from their rigs).
struct AvatarsServices {
    SelectedDependenciesService& hub;
    GlobalDataHolder& holder;
    TimeService& time;
    UserService& users;
    AvatarService& avatars;
    ProfileService& profiles;
    const UUIDService& uuids;
    // The store the wizard's one batch (user, avatar, mode links) is committed to.
    FirestoreProvider& store;
    LogService& log;
    // Stores a picture the parent picks in the wizard; without it the own-picture cell does
    // nothing.
    ImageUploadUtils* uploads = nullptr;
};

} // namespace zentavo
