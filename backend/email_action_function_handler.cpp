#include "backend/email_action_function_handler.h"

#include "backend/function_dispatcher.h"
#include "backend/mail_function_handlers.h"
#include "backend/token_service.h"
#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "cloud/query.h"
#include "cloud/query_snapshot.h"
#include "foundation/clock_source.h"
#include "foundation/timestamp.h"

#include <QUrlQuery>

namespace zentavo {

namespace {

constexpr qint64 emailActionFunctionHandlerHourMs = 3'600'000;
// Links made a little ahead of this clock still count.
constexpr qint64 clockSkewMs = 5 * 60'000;

HttpReply outcome(bool success, const QString& error = {})
{
    DocumentMap body { { QStringLiteral("success"), success } };
    if (!success) {
        body.insert(QStringLiteral("error"), error);
    }
    return FunctionCall::json(200, body);
}

// A text or a whole number, as a link's "ts" may arrive either way.
QString textOf(const DocumentMap& map, const QString& key)
{
    const DocumentValue value = map.value(key);
    if (value.isText()) {
        return value.toText();
    }
    return value.isInteger() ? QString::number(value.toInteger()) : QString();
}

QCoro::Task<HttpReply> act(EmailActionFunctionHandler::Context context, FunctionCall call)
{
    const DocumentMap fields = call.data();
    const QString action = textOf(fields, QStringLiteral("action"));
    const QString hash = textOf(fields, QStringLiteral("hash"));
    const DocumentValue contentValue = fields.value(QStringLiteral("content"));
    const DocumentMap content = contentValue.isMap() ? contentValue.toMap() : DocumentMap();
    const QString email = textOf(content, QStringLiteral("email"));
    const QString deviceId = textOf(content, QStringLiteral("deviceId"));
    const QString timeStamp = textOf(content, QStringLiteral("timeStamp"));
    if (action.isEmpty() || hash.isEmpty() || email.isEmpty() || timeStamp.isEmpty()) {
        co_return outcome(false, QStringLiteral("Some input parameters are invalid"));
    }
    const QByteArray expected
        = EmailActionFunctionHandler::hash(context.tokens, action, email, deviceId, timeStamp).toLatin1();
    if (!TokenService::equalInConstantTime(expected, hash.toLower().toLatin1())) {
        co_return outcome(false, QStringLiteral("The link is not valid"));
    }
    bool isNumber = false;
    const qint64 madeAt = timeStamp.toLongLong(&isNumber);
    const qint64 now = ClockSource::instance().nowMs();
    if (!isNumber || madeAt > now + clockSkewMs
        || now - madeAt > EmailActionFunctionHandler::linkLifetimeMs) {
        co_return outcome(false, QStringLiteral("The link has expired"));
    }
    const qint64 silence = EmailActionFunctionHandler::silenceMs(action);
    if (silence == 0) {
        co_return outcome(false, QStringLiteral("Unknown action"));
    }
    const Outcome<QuerySnapshot> users
        = co_await context.store->collection(QStringLiteral("users"))
              .where(QStringLiteral("email"), QueryOperator::Equal, email.trimmed().toLower())
              .get();
    if (!users.ok()) {
        co_return outcome(false, users.error().message());
    }
    if (users.value().documents().isEmpty()) {
        co_return outcome(false, QStringLiteral("No user has this e-mail address"));
    }
    const DocumentMap change { { QStringLiteral("notificationsToReceive.suppressNotificationsUntil"),
        Timestamp::fromMillisecondsSinceEpoch(now + silence) } };
    for (const DocumentSnapshot& user : users.value().documents()) {
        const Outcome<void> written
            = co_await context.store->collection(QStringLiteral("users")).doc(user.id()).update(change);
        if (!written.ok()) {
            co_return outcome(false, written.error().message());
        }
    }
    co_return outcome(true);
}

} // namespace

qint64 EmailActionFunctionHandler::silenceMs(const QString& action)
{
    if (action == QLatin1String("snooze1") || action == QLatin1String("dnd1")) {
        return emailActionFunctionHandlerHourMs;
    }
    if (action == QLatin1String("snooze2") || action == QLatin1String("dnd2")) {
        return 5 * emailActionFunctionHandlerHourMs;
    }
    return 0;
}

QString EmailActionFunctionHandler::hash(const TokenService& tokens, const QString& action,
    const QString& email, const QString& deviceId, const QString& timeStamp)
{
    const QString signedText
        = QStringList { action, email.trimmed().toLower(), deviceId, timeStamp }.join(QLatin1Char('\n'));
    return QString::fromLatin1(tokens.sign(signedText.toUtf8()).toHex());
}

QString EmailActionFunctionHandler::link(const TokenService& tokens, const QUrl& webBase,
    const QString& action, const QString& email, const QString& deviceId, qint64 timeStampMs)
{
    const QString timeStamp = QString::number(timeStampMs);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("e"), email);
    query.addQueryItem(QStringLiteral("did"), deviceId);
    query.addQueryItem(QStringLiteral("ts"), timeStamp);
    query.addQueryItem(QStringLiteral("act"), action);
    query.addQueryItem(QStringLiteral("h"), hash(tokens, action, email, deviceId, timeStamp));
    return MailFunctionHandlers::onWebBase(webBase, actionPath + u'?' + query.toString(QUrl::FullyEncoded));
}

void EmailActionFunctionHandler::registerWith(FunctionDispatcher& dispatcher, Context context)
{
    dispatcher.add(QStringLiteral("groupA-email_action"),
        [context](FunctionCall call) { return act(context, std::move(call)); });
}

} // namespace zentavo
