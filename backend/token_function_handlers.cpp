/*
 * Registers one function that trades a valid ID token for a custom token of the same identity; a
 * missing token gives 400, a refused one 401 with the error code as the body.
 */
#include "backend/token_function_handlers.h"

#include "backend/backend_authority.h"
#include "backend/function_dispatcher.h"

namespace zentavo {

void TokenFunctionHandlers::registerWith(FunctionDispatcher& dispatcher, const BackendAuthority& authority)
{
    // The handler keeps a reference to authority, which must therefore live as long as the
    // dispatcher can call it.
    dispatcher.add(
        QStringLiteral("createCustomTokenNew"), [&authority](FunctionCall call) -> QCoro::Task<HttpReply> {
            const QString idToken = call.text(QStringLiteral("id_token"));
            if (idToken.isEmpty()) {
                co_return FunctionCall::reply(400, "Missing id_token");
            }
            const Outcome<Identity> identity = authority.verifyIdToken(idToken);
            if (!identity.ok()) {
                co_return FunctionCall::reply(401, identity.error().code().toUtf8());
            }
            co_return FunctionCall::reply(200, authority.mintCustomToken(identity.value()).toUtf8());
        });
}

} // namespace zentavo
