#pragma once

namespace zentavo {

class AuthService;
class FirebaseAuth;
class FunctionClient;
class LocalisationServiceNew;
class LogService;

// What the pages reached from mailed links use, filled by the app's page makers.
struct EmailLinkServices {
    AuthService& authService;
    FirebaseAuth& auth;
    FunctionClient& functions;
    LocalisationServiceNew& localisation;
    LogService& log;
};

} // namespace zentavo
