/*
 * Keeps the shared authentication client given at construction and hands out that same object on
 * each call.
 */
#include "cloud/firebase_auth_provider_impl.h"

#include "cloud/firebase_auth.h"

namespace zentavo {

FirebaseAuthProviderImpl::FirebaseAuthProviderImpl(std::shared_ptr<FirebaseAuth> auth)
    : auth_(std::move(auth))
{
}

std::shared_ptr<FirebaseAuth> FirebaseAuthProviderImpl::auth() const
{
    return auth_;
}

} // namespace zentavo
