#pragma once

namespace zentavo {

class BackendAuthority;
class FunctionDispatcher;

// "createCustomTokenNew": a custom token for the user of a valid ID token.
class TokenFunctionHandlers {
public:
    static void registerWith(FunctionDispatcher& dispatcher, const BackendAuthority& authority);
};

} // namespace zentavo
