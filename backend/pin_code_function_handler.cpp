#include "backend/pin_code_function_handler.h"

#include "backend/account_managers.h"
#include "backend/function_dispatcher.h"
#include "backend/outbox.h"
#include "foundation/clock_source.h"
#include "foundation/pin_verification_code.h"

namespace zentavo {

namespace {

// Sending times per account and address, on the clock source.
using SendLog = QHash<QString, QList<qint64>>;

QCoro::Task<HttpReply> send(
    PinCodeFunctionHandler::Context context, std::shared_ptr<SendLog> log, FunctionCall call)
{
    const QString email = call.text(QStringLiteral("email")).trimmed().toLower();
    const QString accountId = call.text(QStringLiteral("accountId"));
    const QString code = PinVerificationCode::letters(call.text(QStringLiteral("verificationCode")));
    if (email.isEmpty() || accountId.isEmpty() || code.isEmpty()) {
        co_return FunctionCall::reply(400, "Invalid request");
    }
    const bool manager = co_await AccountManagers::isManagerByEmail(context.store, email, accountId);
    if (!manager) {
        co_return FunctionCall::reply(403, "Only a manager of this account can receive the code");
    }
    const qint64 now = ClockSource::instance().nowMs();
    QList<qint64>& sent = (*log)[accountId + QLatin1Char('/') + email];
    sent.removeIf([now](qint64 at) { return at <= now - PinCodeFunctionHandler::windowMs; });
    if (sent.size() >= PinCodeFunctionHandler::mailsPerHour) {
        co_return FunctionCall::reply(429, "Too many codes were sent; try again later");
    }
    Outbox::Mail mail;
    mail.to = email;
    mail.subject = QStringLiteral("Your Zentavo PIN verification code");
    mail.text = QStringLiteral("Your verification code is ") + code
        + QStringLiteral(".\n\nType it on the PC to choose a new PIN.");
    if (auto mailed = context.outbox.send(mail); !mailed.ok()) {
        co_return FunctionCall::reply(500, "Could not send the mail");
    }
    sent.append(now);
    co_return FunctionCall::reply(200);
}

} // namespace

void PinCodeFunctionHandler::registerWith(FunctionDispatcher& dispatcher, Context context)
{
    auto log = std::make_shared<SendLog>();
    dispatcher.add(QStringLiteral("sendPinVerificationCode"),
        [context, log](FunctionCall call) { return send(context, log, std::move(call)); });
}

} // namespace zentavo
