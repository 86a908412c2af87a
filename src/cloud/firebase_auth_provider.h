#pragma once

#include <memory>

namespace zentavo {

class FirebaseAuth;

// The handle to authentication that the root provider creates once and hands to
// the services that sign in and read the user's token.
class FirebaseAuthProvider {
public:
    virtual ~FirebaseAuthProvider() = default;

    virtual std::shared_ptr<FirebaseAuth> auth() const = 0;
};

} // namespace zentavo
