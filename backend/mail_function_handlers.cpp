/*
 * Registers the three mail functions with the dispatcher and builds the links they send. A call's
 * address is trimmed and checked first, and the two password mails then also look it up among the
 * identities. After that they share one path: issue a code, put it into a link on the current web
 * base, and send the mail through the outbox. A failed code or a failed mail ends the call with
 * 500. The link building is public and static, and needs no dispatcher or context.
 */
#include "backend/mail_function_handlers.h"

#include "backend/action_code_registry.h"
#include "backend/function_dispatcher.h"
#include "backend/identity_registry.h"
#include "backend/outbox.h"
#include "backend/web_link_base.h"

#include <QUrlQuery>

namespace zentavo {

namespace {

// A rough check, not address validation: something must stand on both sides of the first '@', and
// no space may occur. "a@b" passes (at 1, size 3), "a@" fails (1 is not below 1), "@b" fails at 0,
// and a text without '@' fails at -1. Callers trim first, so spaces around the address do no harm.
bool plausibleAddress(const QString& email)
{
    const qsizetype at = email.indexOf(u'@');
    return at > 0 && at < email.size() - 1 && !email.contains(u' ');
}

// All parameters are taken by value, so they live in the coroutine's own frame however long the
// caller's variables last. The context's copy still refers to the same registries and outbox,
// which must outlive the call.
QCoro::Task<HttpReply> mailLink(MailFunctionHandlers::Context context, QString email, QString mode,
    QString path, QString subject, QString intro, bool firstPassword = false)
{
    auto code = context.codes.issue(mode, email, firstPassword);
    if (!code.ok()) {
        co_return FunctionCall::reply(500, "Could not make the link");
    }
    // The web base is read for each mail rather than at registration, so a base that changes once
    // the served port is known is followed.
    const QString link
        = MailFunctionHandlers::link(context.webLinks->current(), path, mode, code.value().code);
    Outbox::Mail mail;
    mail.to = email;
    mail.subject = subject;
    mail.text
        = intro + QStringLiteral("\n\n") + link + QStringLiteral("\n\nThe link works once, within one hour.");
    mail.links = { link };
    if (auto sent = context.outbox.send(mail); !sent.ok()) {
        co_return FunctionCall::reply(500, "Could not send the mail");
    }
    co_return FunctionCall::reply(200);
}

} // namespace

QString MailFunctionHandlers::link(
    const QUrl& webBase, const QString& path, const QString& mode, const QString& code)
{
    // A path without a leading slash gets one, and a path that already has a query is extended
    // with '&' instead of a second '?'. With mode "signIn" and code "abc", "join?x=1" becomes
    // "/join?x=1&mode=signIn&oobCode=abc".
    QString target = path.startsWith(u'/') ? path : u'/' + path;
    QUrlQuery extra;
    extra.addQueryItem(QStringLiteral("mode"), mode);
    extra.addQueryItem(QStringLiteral("oobCode"), code);
    target += (target.contains(u'?') ? u'&' : u'?') + extra.toString(QUrl::FullyEncoded);
    return onWebBase(webBase, target);
}

QString MailFunctionHandlers::onWebBase(const QUrl& webBase, const QString& target)
{
    // Joined as text, because resolving "/set_password" against a base ending in "/app/" by URL
    // rules would drop "/app". Here the result ends in "/app/set_password".
    QString base = webBase.toString();
    while (base.endsWith(u'/')) {
        base.chop(1);
    }
    return base + target;
}

void MailFunctionHandlers::registerWith(FunctionDispatcher& dispatcher, Context context)
{
    // A lambda coroutine reads its captures from the lambda object, not from its own frame, so the
    // registered handler must stay alive while a call is running.
    dispatcher.add(QStringLiteral("sendSignInLink"), [context](FunctionCall call) -> QCoro::Task<HttpReply> {
        const QString email = call.text(QStringLiteral("email")).trimmed();
        const QString path = call.text(QStringLiteral("path"));
        if (!plausibleAddress(email)) {
            co_return FunctionCall::reply(400, "A valid email is required");
        }
        // Arguments are made before the await: GCC 12 mishandles the temporaries of a
        // conditional inside a co_await expression.
        const QString target = path.isEmpty() ? QStringLiteral("/") : path;
        // The identities are not asked here: a sign-in link also goes to an address that has no
        // account yet.
        HttpReply reply = co_await mailLink(context, email, QStringLiteral("signIn"), target,
            QStringLiteral("Sign in to Zentavo"),
            QStringLiteral("Open this link to confirm your e-mail address and sign in:"));
        co_return reply;
    });
    // Both mail a password link only to a known address, and answer the same either way.
    // The welcome mail's link sets the first password a person chooses for the account.
    const auto addPasswordMail = [&dispatcher, &context](const QString& name, const QString& path,
                                     const QString& subject, const QString& intro, bool firstPassword) {
        // The inner lambda copies the context and texts, since the outer one only holds references
        // that end with registerWith.
        dispatcher.add(name,
            [context, path, subject, intro, firstPassword](FunctionCall call) -> QCoro::Task<HttpReply> {
                const QString email = call.text(QStringLiteral("email")).trimmed();
                if (!plausibleAddress(email)) {
                    co_return FunctionCall::reply(400, "A valid email is required");
                }
                if (!context.identities.byEmail(email)) {
                    co_return FunctionCall::reply(200);
                }
                co_return co_await mailLink(
                    context, email, QStringLiteral("resetPassword"), path, subject, intro, firstPassword);
            });
    };
    addPasswordMail(QStringLiteral("sendResetPassword"), resetPasswordPath,
        QStringLiteral("Reset your Zentavo password"),
        QStringLiteral("Open this link to choose a new password:"), false);
    addPasswordMail(QStringLiteral("sendWelcomeSetPassword"), setPasswordPath,
        QStringLiteral("Welcome to Zentavo"),
        QStringLiteral("Welcome! Open this link to choose your password:"), true);
}

} // namespace zentavo
