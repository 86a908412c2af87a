#include "backend/local_backend_route.h"

#include "backend/local_backend.h"
#include "cloud/http_cancellation.h"
#include "cloud/http_error_codes.h"
#include "foundation/error.h"

namespace zentavo {

LocalBackendRoute::LocalBackendRoute(LocalBackend& backend, HttpClient* next)
    : m_backend(backend)
    , m_next(next)
{
}

bool LocalBackendRoute::isForBackend(const QUrl& url) const
{
    const QUrl& base = m_backend.settings().functionsBase;
    return url.scheme() == base.scheme() && url.host() == base.host() && url.port(-1) == base.port(-1)
        && m_backend.handles(url);
}

QCoro::Task<Outcome<HttpReply>> LocalBackendRoute::send(HttpRequest request)
{
    if (!isForBackend(request.url)) {
        if (m_next) {
            co_return co_await m_next->send(std::move(request));
        }
        co_return Error(http_error::unavailable, QStringLiteral("No route to ") + request.url.toString());
    }
    if (request.cancellation && request.cancellation->isCancelled()) {
        co_return Error(http_error::cancelled, QStringLiteral("The request was cancelled"));
    }
    const qint64 cap = request.maxBodyBytes;
    HttpReply reply = co_await m_backend.serve(std::move(request));
    if (cap > 0 && reply.body.size() > cap) {
        co_return Error(http_error::tooLarge, QStringLiteral("The reply is larger than allowed"));
    }
    co_return reply;
}

} // namespace zentavo
