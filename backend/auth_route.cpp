/*
 * Answers HTTP requests for sign-in and account operations. The operation's name comes from the
 * URL and the arguments from a JSON body; serve() deals with what belongs to HTTP (method,
 * parsing, status), and run() branches on the name and works with identities, codes and tokens.
 * Each way of signing in ends in an Identity, which session() turns into the reply with its
 * tokens. Failures travel as the error of an Outcome and become a JSON error body in serve(). The
 * route keeps references to the authority, the registry and the codes, so these must outlive it
 * and its calls under way.
 */
#include "backend/auth_route.h"

#include "backend/action_code_registry.h"
#include "backend/backend_authority.h"
#include "backend/function_call.h"
#include "backend/function_dispatcher.h"
#include "backend/identity_registry.h"
#include "cloud/auth_error_codes.h"
#include "cloud/auth_operations.h"
#include "cloud/auth_user.h"
#include "foundation/exception.h"
#include "foundation/json_codec.h"
#include "model/record_reading.h"

namespace zentavo {

namespace {

QString field(const DocumentMap& body, const char* key)
{
    return RecordReading::textOrEmpty(body, QLatin1String(key));
}

// The code is "invalid-argument", so serve() answers a missing field with 400.
Error missing(const char* key)
{
    return Error(
        QStringLiteral("invalid-argument"), QStringLiteral("Missing field: %1").arg(QLatin1String(key)));
}

} // namespace

AuthRoute::AuthRoute(Context context, QUrl endpoint)
    : m_context(context)
    , m_endpoint(std::move(endpoint))
{
}

std::optional<QString> AuthRoute::operationName(const QUrl& url) const
{
    return FunctionDispatcher::functionName(m_endpoint, url);
}

bool AuthRoute::handles(const QUrl& url) const
{
    return operationName(url).has_value();
}

QCoro::Task<HttpReply> AuthRoute::serve(HttpRequest request) const
{
    const std::optional<QString> name = operationName(request.url);
    // serve() can be called without asking handles() first: an address outside the endpoint ends
    // here.
    if (!name) {
        co_return FunctionCall::reply(404, "Not found");
    }
    // The one operation that is read with GET or HEAD. It has to come before the POST check and
    // the parsing, since such a request brings no JSON body.
    if (*name == auth_operation::publicKeys) {
        if (request.method != "GET" && request.method != "HEAD") {
            co_return FunctionCall::reply(405, "Method not allowed");
        }
        co_return FunctionCall::json(200, m_context.authority.tokens().publicKeySet());
    }
    if (request.method != "POST") {
        co_return FunctionCall::reply(405, "Method not allowed");
    }
    // Declared outside the try block because run() takes it over afterwards. Text that is no JSON
    // arrives as an exception, while valid JSON such as a list parses and fails isMap(); the
    // caller gets the same 400 for both.
    DocumentMap body;
    try {
        const DocumentValue parsed = JsonCodec::parse(request.body);
        if (!parsed.isMap()) {
            co_return FunctionCall::reply(400, "The body must be a JSON object");
        }
        body = parsed.toMap();
    } catch (const Exception&) {
        co_return FunctionCall::reply(400, "The body must be a JSON object");
    }
    const Outcome<DocumentMap> outcome = co_await run(*name, std::move(body));
    if (outcome.ok()) {
        co_return FunctionCall::json(200, outcome.value());
    }
    // Only the code "not-found" gives 404. Every other failure, a wrong password or a disabled
    // user included, is a 400, so a client has to tell them apart by the code in the body.
    const int status = outcome.error().code() == QLatin1String("not-found") ? 404 : 400;
    // "message" carries the machine-readable error code and "detail" the readable text; "code"
    // repeats the HTTP status.
    co_return FunctionCall::json(status,
        DocumentMap { { QStringLiteral("error"),
            DocumentMap { { QStringLiteral("code"), status },
                { QStringLiteral("message"), outcome.error().code() },
                { QStringLiteral("detail"), outcome.error().message() } } } });
}

// Mints both tokens anew from the identity as passed in, so callers hand over one they have just
// read, created or verified. It has no failing path of its own: the Outcome it returns always
// holds a map.
Outcome<DocumentMap> AuthRoute::session(const Identity& identity) const
{
    DocumentMap reply = AuthUser { identity.uid, identity.email, identity.providers }.toMap();
    reply.insert(QStringLiteral("idToken"), m_context.authority.mintIdToken(identity));
    reply.insert(QStringLiteral("refreshToken"), m_context.authority.mintRefreshToken(identity));
    reply.insert(QStringLiteral("expiresIn"), TokenService::lifetimeSeconds);
    return reply;
}

// The address is the key, not the provider: somebody who signed up with a password and later comes
// by e-mail link keeps the same uid and gets the link added as a further provider. A disabled user
// is refused before anything is changed.
QCoro::Task<Outcome<Identity>> AuthRoute::identityFor(QString email, QString provider) const
{
    if (const std::optional<Identity> known = m_context.identities.byEmail(email)) {
        if (known->disabled) {
            co_return Error(auth_error::userDisabled, QStringLiteral("This user has been disabled"));
        }
        co_return m_context.identities.addProvider(known->uid, provider);
    }
    co_return co_await m_context.identities.create(email, QString(), provider);
}

QCoro::Task<Outcome<DocumentMap>> AuthRoute::run(QString operation, DocumentMap body) const
{
    using namespace auth_operation;
    const QString email = field(body, "email");
    const QString code = field(body, "oobCode");

    if (operation == signUp || operation == signInWithPassword) {
        const QString password = field(body, "password");
        // Only sign-up names the empty field, the e-mail first when both are empty. A sign-in gets
        // the general credential error, which does not tell which of the two was at fault.
        if (email.isEmpty() || password.isEmpty()) {
            if (operation == signUp) {
                co_return missing(email.isEmpty() ? "email" : "password");
            }
            co_return Error(
                auth_error::invalidCredential, QStringLiteral("The e-mail address or the password is wrong"));
        }
        // Two plain awaits: GCC 12 mishandles a conditional around co_await.
        std::optional<Outcome<Identity>> identityOutcome;
        if (operation == signUp) {
            identityOutcome.emplace(
                co_await m_context.identities.create(email, password, QStringLiteral("password")));
        } else {
            identityOutcome.emplace(co_await m_context.identities.checkPassword(email, password));
        }
        // One of the two branches above has filled the optional, so it can be dereferenced here.
        const Outcome<Identity>& identity = *identityOutcome;
        co_return identity.ok() ? session(identity.value()) : Outcome<DocumentMap>(identity.error());
    }
    if (operation == signInWithCustomToken) {
        const Outcome<Identity> identity = m_context.authority.verifyCustomToken(field(body, "token"));
        co_return identity.ok() ? session(identity.value()) : Outcome<DocumentMap>(identity.error());
    }
    if (operation == signInWithIdp) {
        const QString idToken = field(body, "idToken");
        // The ID token is preferred; the access token counts only when there is none. Both are
        // verified as the same kind of provider token.
        const QString token = idToken.isEmpty() ? field(body, "accessToken") : idToken;
        const auto provider = m_context.authority.verifyProviderToken(token);
        if (!provider.ok()) {
            co_return provider.error();
        }
        const Outcome<Identity> identity
            = co_await identityFor(provider.value().email, provider.value().providerId);
        co_return identity.ok() ? session(identity.value()) : Outcome<DocumentMap>(identity.error());
    }
    if (operation == signInWithEmailLink) {
        // check() looks at the code first, so that a wrong mode or another address is refused
        // before consume() is reached. The address is compared trimmed and without regard to case.
        const auto checked = m_context.codes.check(code);
        // The link must have been sent to the address that signs in with it.
        if (!checked.ok() || checked.value().mode != QLatin1String("signIn")
            || checked.value().email.compare(email.trimmed(), Qt::CaseInsensitive) != 0) {
            co_return Error(auth_error::invalidActionCode, QStringLiteral("The link is not valid"));
        }
        // consume() can still refuse the code after the check, and its own error then goes to the
        // caller. From here on the address held by the code is used, not the one typed into the
        // request.
        const auto used = m_context.codes.consume(code, QStringLiteral("signIn"));
        if (!used.ok()) {
            co_return used.error();
        }
        const Outcome<Identity> identity
            = co_await identityFor(used.value().email, QStringLiteral("emailLink"));
        co_return identity.ok() ? session(identity.value()) : Outcome<DocumentMap>(identity.error());
    }
    // Both operations only look at the code and leave it for the step that consumes it.
    // checkActionCode accepts any mode and reports it; verifyPasswordResetCode takes
    // "resetPassword" alone, so a "signIn" code passes the first and fails the second.
    if (operation == checkActionCode || operation == verifyPasswordResetCode) {
        const auto checked = m_context.codes.check(code);
        if (!checked.ok()
            || (operation == verifyPasswordResetCode
                && checked.value().mode != QLatin1String("resetPassword"))) {
            co_return Error(auth_error::invalidActionCode, QStringLiteral("The code is not valid"));
        }
        co_return DocumentMap { { QStringLiteral("email"), checked.value().email },
            { QStringLiteral("mode"), checked.value().mode } };
    }
    if (operation == confirmPasswordReset) {
        const QString password = field(body, "newPassword");
        // Has to come before consume(), so that a request with an empty password does not use the
        // code.
        if (password.isEmpty()) {
            co_return missing("newPassword");
        }
        const auto used = m_context.codes.consume(code, QStringLiteral("resetPassword"));
        if (!used.ok()) {
            co_return used.error();
        }
        // The code carries an address rather than a uid, so the user is looked up now and may have
        // gone since the code was made.
        const std::optional<Identity> identity = m_context.identities.byEmail(used.value().email);
        if (!identity) {
            co_return Error(auth_error::invalidActionCode, QStringLiteral("The code names no user"));
        }
        // The code itself records whether it was made for a first password or for a new one; the
        // request has no say in it.
        const IdentityRegistry::PasswordChange change = used.value().firstPassword
            ? IdentityRegistry::PasswordChange::first
            : IdentityRegistry::PasswordChange::replace;
        const Outcome<Identity> changed
            = co_await m_context.identities.setPassword(identity->uid, password, change);
        if (!changed.ok()) {
            co_return changed.error();
        }
        co_return DocumentMap { { QStringLiteral("email"), changed.value().email } };
    }
    // verifyRefreshToken() reads the identity from the registry again, so the new ID token carries
    // its present claims, and a disabled user or a revoked token gets no further.
    if (operation == token) {
        const Outcome<Identity> identity
            = m_context.authority.verifyRefreshToken(field(body, "refreshToken"));
        if (!identity.ok()) {
            co_return identity.error();
        }
        Outcome<DocumentMap> renewed = session(identity.value());
        // The client keeps its refresh token; a new one is not needed, unless it is of the
        // earlier form, which is replaced the first time it is used.
        if (!TokenService::isEarlierForm(field(body, "refreshToken"))) {
            renewed.value().insert(QStringLiteral("refreshToken"), field(body, "refreshToken"));
        }
        co_return renewed;
    }
    // This code is the one serve() turns into 404.
    co_return Error(QStringLiteral("not-found"), QStringLiteral("No such operation"));
}

} // namespace zentavo
