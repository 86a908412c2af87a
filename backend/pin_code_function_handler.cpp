/*
 * Answers the call that mails a PIN verification code. The checks run in a fixed order: complete
 * input, then manager of the account, then the rate limit, and only then is the mail counted and
 * put in the outbox. A refused request therefore uses up none of the allowance.
 */
#include "backend/pin_code_function_handler.h"

#include "backend/account_managers.h"
#include "backend/function_dispatcher.h"
#include "backend/outbox.h"
#include "backend/send_rate_limit.h"

#include "foundation/pin_verification_code.h"

namespace zentavo {

namespace {

QCoro::Task<HttpReply> send(
    PinCodeFunctionHandler::Context context, std::shared_ptr<SendRateLimit> limit, FunctionCall call)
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
    // The count belongs to the pair of account and address, so a manager of two accounts has a
    // separate one for each.
    const QString key = accountId + QLatin1Char('/') + email;
    if (!limit->allows(key)) {
        co_return FunctionCall::reply(429, "Too many codes were sent; try again later");
    }
    // Counted before it goes, so no crash or restart in between can hand out a fourth.
    if (const Outcome<void> counted = limit->record(key); !counted.ok()) {
        // A send that cannot be counted is not made, since it would escape the limit.
        co_return FunctionCall::reply(500, "Could not send the mail");
    }
    Outbox::Mail mail;
    mail.to = email;
    mail.subject = QStringLiteral("Your Zentavo PIN verification code");
    mail.text = QStringLiteral("Your verification code is ") + code
        + QStringLiteral(".\n\nType it on the PC to choose a new PIN.");
    if (auto mailed = context.outbox.send(mail); !mailed.ok()) {
        // The mail did not go out, so its count is taken back and the user can try again.
        const Outcome<void> forgotten = limit->forget(key);
        Q_UNUSED(forgotten); // a count left in the file is too strict, never too lax
        co_return FunctionCall::reply(500, "Could not send the mail");
    }
    co_return FunctionCall::reply(200);
}

} // namespace

void PinCodeFunctionHandler::registerWith(FunctionDispatcher& dispatcher, Context context)
{
    // One limiter is created here and shared by all calls through the captured pointer.
    auto limit = std::make_shared<SendRateLimit>(context.sendLogPath, mailsPerHour, windowMs);
    dispatcher.add(QStringLiteral("sendPinVerificationCode"),
        [context, limit](FunctionCall call) { return send(context, limit, std::move(call)); });
}

} // namespace zentavo
