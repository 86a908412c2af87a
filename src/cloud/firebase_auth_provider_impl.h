#pragma once

#include "cloud/firebase_auth_provider.h"

namespace zentavo {

// Gives the authentication client start-up built.
class FirebaseAuthProviderImpl : public FirebaseAuthProvider {
public:
    explicit FirebaseAuthProviderImpl(std::shared_ptr<FirebaseAuth> auth);

    std::shared_ptr<FirebaseAuth> auth() const override;

private:
    std::shared_ptr<FirebaseAuth> auth_;
};

} // namespace zentavo
