#pragma once

#include <QString>

#include <functional>

namespace zentavo {

class AppSharedPreferences;
class AuthService;
class FirebaseAuth;
class GlobalDataHolder;
class LocalisationServiceNew;
class LogService;
class PairingCodeService;
class SelectedDependenciesService;
class UUIDService;

// What the sign-in screen and its sign-up panel read and call, filled by the app's page makers
// (tests fill it from their rigs).
struct AuthServices {
    LocalisationServiceNew& localisation;
    FirebaseAuth& auth;
    AuthService& authService;
    GlobalDataHolder& holder;
    SelectedDependenciesService& hub;
    AppSharedPreferences& preferences;
    UUIDService& uuids;
    LogService& log;
    // The phone pairing code under the sign-in form; no QR block without it.
    PairingCodeService* pairing = nullptr;
    // Follows the sign-in state anew, so a signed-in user is handled once more (the desktop
    // application store's); nothing where there is none.
    std::function<void()> subscribeAuthStateChanges {};
    // The query of the address the program was opened at ("" when there is none).
    std::function<QString()> baseQuery {};
};

} // namespace zentavo
