#include "hub/family_control.h"

#include "foundation/document_map.h"
#include "foundation/stream_controller.h"
#include "host/native_host.h"
#include "host/native_reply.h"

namespace zentavo {

namespace {

StreamController<std::optional<QString>>& logController()
{
    static StreamController<std::optional<QString>> controller;
    return controller;
}

QCoro::Task<Outcome<void>> callWithoutResult(NativeHost& host, QString method)
{
    const NativeReply reply = co_await host.invoke(FamilyControl::channel, method);
    if (reply.isFailure())
        co_return reply.toError();
    co_return Outcome<void>();
}

} // namespace

QCoro::Task<Outcome<QStringList>> FamilyControl::showAppSelectionDialog(
    NativeHost& host, const QStringList& tokens, const QString& subtitle)
{
    DocumentList sent;
    for (const QString& token : tokens)
        sent.append(DocumentValue(token));
    DocumentMap arguments;
    arguments.insert(QStringLiteral("subtitle"), DocumentValue(subtitle));
    arguments.insert(QStringLiteral("tokens"), DocumentValue(std::move(sent)));
    const DocumentValue argument(std::move(arguments));
    const QString method = QStringLiteral("show_app_selection");
    const NativeReply reply = co_await host.invoke(channel, method, argument);
    if (reply.isFailure())
        co_return reply.toError();
    QStringList chosen;
    if (reply.result().isList()) {
        for (const DocumentValue& token : reply.result().toList())
            chosen.append(token.toString());
    }
    co_return chosen;
}

QCoro::Task<Outcome<void>> FamilyControl::requestAuthorizationForIndividual(NativeHost& host)
{
    return callWithoutResult(host, QStringLiteral("request_authorization_for_individual"));
}

QCoro::Task<Outcome<void>> FamilyControl::revokeAuthorization(NativeHost& host)
{
    return callWithoutResult(host, QStringLiteral("revoke_authorization"));
}

Stream<std::optional<QString>> FamilyControl::logStream()
{
    return logController().stream();
}

void FamilyControl::deliverLogEvent(const DocumentValue& event)
{
    std::optional<QString> message;
    if (event.isMap()) {
        const DocumentValue* entry = event.toMap().find(QStringLiteral("message"));
        if (entry && entry->isText())
            message = entry->toString();
    }
    logController().add(message);
}

} // namespace zentavo
