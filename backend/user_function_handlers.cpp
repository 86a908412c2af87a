/*
 * Handles three calls about a person's sign-in, each by checking the caller and then reading or
 * changing the identity registry. registerWith passes each handler through add, whose wrapper
 * verifies the bearer token and hands the handler the identity it yields. The handlers find the
 * person in the users collection, ask AccountManagers about the caller's right, and only then
 * touch an identity. A users document's id doubles as the uid of its identity, which is how they
 * cross from one to the other. Context is copied for each handler but holds references, so the
 * authority and the registry must outlive the dispatcher's handlers.
 */
#include "backend/user_function_handlers.h"

#include "backend/account_managers.h"
#include "backend/backend_authority.h"
#include "backend/function_dispatcher.h"
#include "backend/identity_registry.h"
#include "cloud/claim_names.h"
#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "cloud/query.h"
#include "cloud/query_snapshot.h"

namespace zentavo {

namespace {

using Handler = QCoro::Task<HttpReply> (*)(UserFunctionHandlers::Context, Identity, FunctionCall);

HttpReply unauthorized()
{
    return FunctionCall::reply(401, "A valid ID token is required");
}

HttpReply notAManager()
{
    return FunctionCall::reply(403, "Only a manager of the person's family can do this");
}

// Returns the first users document with exactly this address whose id is not except. A failed
// query gives nullopt just as no match does, so callers cannot tell the two apart. The parameters
// are taken by value because they must survive the suspension at co_await.
QCoro::Task<std::optional<DocumentSnapshot>> userWithEmail(
    std::shared_ptr<DocumentDatabase> store, QString email, QString except)
{
    const Outcome<QuerySnapshot> users = co_await store->collection(QStringLiteral("users"))
                                             .where(QStringLiteral("email"), QueryOperator::Equal, email)
                                             .get();
    if (users.ok()) {
        for (const DocumentSnapshot& user : users.value().documents()) {
            if (user.id() != except) {
                co_return user;
            }
        }
    }
    co_return std::nullopt;
}

QCoro::Task<HttpReply> createCredentials(
    UserFunctionHandlers::Context context, Identity caller, FunctionCall call)
{
    const QString email = call.text(QStringLiteral("email")).trimmed().toLower();
    const QString password = call.text(QStringLiteral("password"));
    if (email.isEmpty() || password.isEmpty()) {
        co_return FunctionCall::reply(400, "The e-mail address and the password are required");
    }
    // The request names the person only by address, so the document has to be found before the
    // manager check has an id to ask about.
    const std::optional<DocumentSnapshot> user = co_await userWithEmail(context.store, email, {});
    if (!user) {
        co_return FunctionCall::result(false);
    }
    const bool manager = co_await AccountManagers::managesUser(context.store, caller.uid, user->id());
    if (!manager) {
        co_return notAManager();
    }
    std::optional<Identity> identity = context.identities.byUid(user->id());
    if (identity) {
        // The address goes first: when the registry refuses it, the reply is false and the
        // password has not been touched.
        identity->email = email;
        const Outcome<Identity> moved = context.identities.update(*identity);
        if (!moved.ok()) {
            co_return FunctionCall::result(false);
        }
        const Outcome<Identity> changed = co_await context.identities.setPassword(user->id(), password);
        co_return FunctionCall::result(changed.ok());
    }
    // The document's id is given as the uid, so the byUid lookup above finds this identity on the
    // next call.
    const Outcome<Identity> made
        = co_await context.identities.create(email, password, QStringLiteral("password"), user->id());
    if (!made.ok()) {
        co_return FunctionCall::result(false);
    }
    const DocumentValue accounts = user->data().value(QStringLiteral("accountsMap"));
    // The emptiness test guards first(), which needs at least one key. A person without accounts
    // keeps an identity without the claim, and the reply is still true.
    if (accounts.isMap() && !accounts.toMap().isEmpty()) {
        Identity withClaim = made.value();
        withClaim.claims.insert(QLatin1String(ClaimNames::accountId), accounts.toMap().keys().first());
        co_return FunctionCall::result(context.identities.update(withClaim).ok());
    }
    co_return FunctionCall::result(true);
}

QCoro::Task<HttpReply> isEmailAlreadyUsed(
    UserFunctionHandlers::Context context, Identity caller, FunctionCall call)
{
    const QString email = call.text(QStringLiteral("email")).trimmed().toLower();
    const QString current = call.text(QStringLiteral("currentUserId"));
    if (email.isEmpty()) {
        co_return FunctionCall::result(false);
    }
    // Asking without a current user, or about oneself, needs no manager. Another person's id needs
    // one once it names an existing users document.
    if (!current.isEmpty() && current != caller.uid) {
        const Outcome<DocumentSnapshot> target
            = co_await context.store->collection(QStringLiteral("users")).doc(current).get();
        if (target.ok() && target.value().exists()) {
            const bool manager = co_await AccountManagers::managesUser(context.store, caller.uid, current);
            if (!manager) {
                co_return notAManager();
            }
        }
    }
    const std::optional<Identity> identity = context.identities.byEmail(email);
    // The current user is left out here and in the document lookup below, so keeping one's own
    // address is not a clash: if "u1" holds it, asking with currentUserId "u1" passes this test,
    // while asking with "u2" gives true.
    if (identity && identity->uid != current) {
        co_return FunctionCall::result(true);
    }
    const std::optional<DocumentSnapshot> user = co_await userWithEmail(context.store, email, current);
    co_return FunctionCall::result(user.has_value());
}

QCoro::Task<HttpReply> unlinkUser(UserFunctionHandlers::Context context, Identity caller, FunctionCall call)
{
    const QString userId = call.text(QStringLiteral("userId"));
    if (userId.isEmpty()) {
        co_return FunctionCall::reply(400, "Missing userId");
    }
    // Removing one's own sign-in would lock the caller out; a new address for oneself
    // goes through "createCredentials", which moves the sign-in.
    if (userId == caller.uid) {
        co_return notAManager();
    }
    const bool manager = co_await AccountManagers::managesUser(context.store, caller.uid, userId);
    if (!manager) {
        co_return notAManager();
    }
    // Only the identity is removed here; the users document is not touched.
    const Outcome<void> removed = context.identities.remove(userId);
    if (!removed.ok()) {
        co_return FunctionCall::reply(500, removed.error().toString().toUtf8());
    }
    co_return FunctionCall::result(true);
}

void add(FunctionDispatcher& dispatcher, const QString& name, UserFunctionHandlers::Context context,
    Handler handler)
{
    // The captures live in the stored lambda, not in the coroutine's frame. The handler gets its
    // own copy of context before anything suspends, and no capture is read after that.
    dispatcher.add(name, [context, handler](FunctionCall call) -> QCoro::Task<HttpReply> {
        if (!call.bearer) {
            co_return unauthorized();
        }
        const Outcome<Identity> caller = context.authority.verifyIdToken(*call.bearer);
        if (!caller.ok()) {
            co_return unauthorized();
        }
        co_return co_await handler(context, caller.value(), std::move(call));
    });
}

} // namespace

void UserFunctionHandlers::registerWith(FunctionDispatcher& dispatcher, Context context)
{
    add(dispatcher, QStringLiteral("createCredentials"), context, &createCredentials);
    add(dispatcher, QStringLiteral("isEmailAlreadyUsed"), context, &isEmailAlreadyUsed);
    add(dispatcher, QStringLiteral("unlinkUser"), context, &unlinkUser);
}

} // namespace zentavo
