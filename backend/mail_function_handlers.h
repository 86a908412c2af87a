#pragma once

#include <QUrl>

#include <memory>

namespace zentavo {

class ActionCodeRegistry;
class WebLinkBase;
class FunctionDispatcher;
class IdentityRegistry;
class Outbox;

// "sendSignInLink", "sendResetPassword" and "sendWelcomeSetPassword": each puts
// a mail with a single-use link on the web base into the outbox and answers 200
// with an empty body. A reset for an unknown address answers the same and sends
// nothing, so the reply tells nobody which addresses exist.
class MailFunctionHandlers {
public:
    struct Context {
        IdentityRegistry& identities;
        ActionCodeRegistry& codes;
        Outbox& outbox;
        // Where the mailed links lead.
        std::shared_ptr<const WebLinkBase> webLinks;
    };

    static inline const QString resetPasswordPath = QStringLiteral("/reset_password");
    static inline const QString setPasswordPath = QStringLiteral("/set_password");

    static void registerWith(FunctionDispatcher& dispatcher, Context context);
    // webBase + path (which may carry a query) + "mode" and "oobCode".
    static QString link(const QUrl& webBase, const QString& path, const QString& mode, const QString& code);
    // `target` ("/path?query") on the web base, whatever slashes the base ends with.
    static QString onWebBase(const QUrl& webBase, const QString& target);
};

} // namespace zentavo
