#pragma once

#include "cloud/http_reply.h"
#include "cloud/http_request.h"
#include "foundation/document_map.h"
#include "foundation/outcome.h"

#include <QCoro/QCoroTask>
#include <QUrl>

#include <optional>

namespace zentavo {

class ActionCodeRegistry;
class BackendAuthority;
class IdentityRegistry;
struct Identity;

// The authentication endpoint (auth_operation): sign-up, the sign-ins by
// password, custom token, provider credential and e-mail link, the e-mail action
// codes and the refresh of ID tokens. Served beside the functions, on loopback and
// in process.
class AuthRoute {
public:
    struct Context {
        BackendAuthority& authority;
        IdentityRegistry& identities;
        ActionCodeRegistry& codes;
    };

    AuthRoute(Context context, QUrl endpoint);

    // True for addresses below the endpoint (whatever host names it).
    bool handles(const QUrl& url) const;
    // 404 for an unknown operation, 405 for anything but POST, 400 for a body that
    // is not a JSON object or a failure of the operation.
    [[nodiscard]] QCoro::Task<HttpReply> serve(HttpRequest request) const;

private:
    std::optional<QString> operationName(const QUrl& url) const;
    [[nodiscard]] QCoro::Task<Outcome<DocumentMap>> run(QString operation, DocumentMap body) const;
    [[nodiscard]] Outcome<DocumentMap> session(const Identity& identity) const;
    // The identity of that address, made (without a password) when there is none.
    [[nodiscard]] QCoro::Task<Outcome<Identity>> identityFor(QString email, QString provider) const;

    Context m_context;
    QUrl m_endpoint;
};

} // namespace zentavo
