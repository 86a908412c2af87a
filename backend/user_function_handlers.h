#pragma once

#include <memory>

namespace zentavo {

class BackendAuthority;
class DocumentDatabase;
class FunctionDispatcher;
class IdentityRegistry;

// The functions a parent calls about another person's sign-in, each with the
// caller's ID token as bearer (401 without a valid one) and only for a manager of
// an account of the person concerned (403 otherwise):
// - "createCredentials" {email, password}: the person is the users document that
//   holds the address; its identity (uid = the document id) gets the address and
//   the password, and the account claim of its first account;
// - "isEmailAlreadyUsed" {email, currentUserId}: whether another identity or user
//   document has the address (a current user may be left out, for new users);
// - "unlinkUser" {userId}: removes the person's sign-in. Nobody unlinks himself.
// Replies are {"result": true/false}.
class UserFunctionHandlers {
public:
    struct Context {
        std::shared_ptr<DocumentDatabase> store;
        BackendAuthority& authority;
        IdentityRegistry& identities;
    };

    static void registerWith(FunctionDispatcher& dispatcher, Context context);
};

} // namespace zentavo
