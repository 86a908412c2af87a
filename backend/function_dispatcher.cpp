/*
 * Takes a function's name from an address and runs the handler registered under it, turning
 * failures into HTTP statuses. dispatch() checks the name, then the method, then the body, so an
 * unknown name gives 404 whatever the method.
 */
#include "backend/function_dispatcher.h"

#include "foundation/exception.h"
#include "foundation/json_codec.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcFunctions, "zentavo.backend.functions")

namespace zentavo {

void FunctionDispatcher::add(const QString& name, Handler handler)
{
    // A second handler under the same name replaces the first.
    m_handlers.insert(name, std::move(handler));
}

std::optional<QString> FunctionDispatcher::functionName(const QUrl& functionsBase, const QUrl& url)
{
    QString basePath = functionsBase.path();
    while (basePath.endsWith(u'/')) {
        basePath.chop(1);
    }
    const QString path = url.path();
    // The added slash makes the match end at a whole segment: with base path "/api", "/api/hello"
    // gives "hello" and "/apix/hello" gives none.
    if (!path.startsWith(basePath + u'/')) {
        return std::nullopt;
    }
    const QString name = path.mid(basePath.size() + 1);
    if (name.isEmpty() || name.contains(u'/')) {
        return std::nullopt;
    }
    return name;
}

QCoro::Task<HttpReply> FunctionDispatcher::dispatch(QString name, HttpRequest request) const
{
    const auto found = m_handlers.constFind(name);
    if (found == m_handlers.constEnd()) {
        co_return FunctionCall::reply(404, "Function not found: " + name.toUtf8());
    }
    if (request.method != "POST") {
        co_return FunctionCall::reply(405, "Only POST is served");
    }
    FunctionCall call;
    call.name = name;
    try {
        const DocumentValue parsed = JsonCodec::parse(request.body);
        if (!parsed.isMap()) {
            co_return FunctionCall::reply(400, "The body is not a JSON object");
        }
        call.body = parsed.toMap();
    } catch (const Exception&) {
        co_return FunctionCall::reply(400, "The body is not JSON");
    }
    const QByteArray authorization = request.header("Authorization");
    if (authorization.startsWith("Bearer ")) {
        // Skips the 7 characters of "Bearer "; the token is passed on unverified, and judging it
        // is left to the handler.
        call.bearer = QString::fromUtf8(authorization.mid(7)).trimmed();
    }
    call.request = std::move(request);
    // The copy lives in the coroutine's frame, so the callable outlasts a suspension even if add()
    // changes the table meanwhile.
    const Handler handler = found.value();
    try {
        HttpReply reply = co_await handler(std::move(call));
        co_return reply;
    } catch (const std::exception& e) {
        qCWarning(lcFunctions).noquote() << "Function" << name << "failed:" << e.what();
    }
    co_return FunctionCall::reply(500, "Internal error");
}

} // namespace zentavo
