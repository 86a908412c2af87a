#include "backend/local_function_route.h"

#include "backend/function_dispatcher.h"
#include "cloud/http_cancellation.h"
#include "cloud/http_error_codes.h"
#include "foundation/error.h"

namespace zentavo {

LocalFunctionRoute::LocalFunctionRoute(
    const FunctionDispatcher& dispatcher, QUrl functionsBase, HttpClient* next)
    : m_dispatcher(dispatcher)
    , m_base(std::move(functionsBase))
    , m_next(next)
{
}

QCoro::Task<Outcome<HttpReply>> LocalFunctionRoute::send(HttpRequest request)
{
    const std::optional<QString> name = FunctionDispatcher::functionName(m_base, request.url);
    if (!name) {
        if (m_next) {
            co_return co_await m_next->send(std::move(request));
        }
        co_return Error(http_error::unavailable, QStringLiteral("No route to ") + request.url.toString());
    }
    if (request.cancellation && request.cancellation->isCancelled()) {
        co_return Error(http_error::cancelled, QStringLiteral("The request was cancelled"));
    }
    const qint64 cap = request.maxBodyBytes;
    HttpReply reply = co_await m_dispatcher.dispatch(*name, std::move(request));
    if (cap > 0 && reply.body.size() > cap) {
        co_return Error(http_error::tooLarge, QStringLiteral("The reply is larger than allowed"));
    }
    co_return reply;
}

} // namespace zentavo
