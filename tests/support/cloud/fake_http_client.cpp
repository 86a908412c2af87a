/*
 * Answers HTTP requests from a scripted list of routes instead of a network. A request is
 * recorded, matched to a route or the fallback, and then answered at once or after the route's
 * delay, when the answer competes with the request's time limit and its cancellation. The client
 * must outlive its waiting requests, because they count themselves out on it when they end.
 */
#include "support/cloud/fake_http_client.h"

#include "cloud/http_cancellation.h"
#include "cloud/http_error_codes.h"
#include "cloud/pending_value.h"
#include "foundation/clock_source.h"
#include "foundation/error.h"

namespace zentavo {

void FakeHttpClient::reply(const QByteArray& method, const QUrl& url, int status, const QByteArray& body,
    QList<QPair<QByteArray, QByteArray>> headers, qint64 delayMs)
{
    HttpReply reply;
    reply.status = status;
    reply.headers = std::move(headers);
    reply.body = body;
    // The lambda keeps its own copy of the reply, so one route can answer any number of requests.
    respond(
        method, url, [reply](const HttpRequest&) -> Outcome<HttpReply> { return reply; }, delayMs);
}

void FakeHttpClient::fail(const QByteArray& method, const QUrl& url, const QString& code, qint64 delayMs)
{
    respond(
        method, url,
        [code](const HttpRequest&) -> Outcome<HttpReply> {
            return Error(code, QStringLiteral("Scripted failure"));
        },
        delayMs);
}

void FakeHttpClient::respond(const QByteArray& method, const QUrl& url, Responder responder, qint64 delayMs)
{
    // A later route for the same request replaces the earlier one.
    m_routes.prepend(Route { method, url, std::move(responder), delayMs });
}

void FakeHttpClient::setFallback(Responder responder)
{
    // An empty responder brings back the built-in "unavailable" error.
    m_fallback = std::move(responder);
}

void FakeHttpClient::clearRoutes()
{
    // The fallback and the recorded requests stay.
    m_routes.clear();
}

const FakeHttpClient::Route* FakeHttpClient::match(const HttpRequest& request) const
{
    for (const Route& route : m_routes) {
        if (route.method == request.method && route.url == request.url) {
            return &route;
        }
    }
    // With no exact match, the query is dropped: a request for /a?x=1 finds a route for /a, but
    // not one for /a?x=2. An exact route wins even over a newer one without a query.
    const QUrl bare = request.url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment);
    for (const Route& route : m_routes) {
        if (route.method == request.method && !route.url.hasQuery() && route.url == bare) {
            return &route;
        }
    }
    return nullptr;
}

QCoro::Task<Outcome<HttpReply>> FakeHttpClient::send(HttpRequest request)
{
    m_requests.append(request);
    const Route* route = match(request);
    // Copied out of the route, since the list may change while the request waits and the pointer
    // would then dangle.
    Responder responder = route ? route->responder : m_fallback;
    const qint64 delay = route ? route->delayMs : 0;
    if (!responder) {
        responder = [](const HttpRequest& r) -> Outcome<HttpReply> {
            return Error(http_error::unavailable, QStringLiteral("No route to ") + r.url.toString());
        };
    }
    const auto finish = [&request](Outcome<HttpReply> outcome) -> Outcome<HttpReply> {
        // A cap of 10 lets 10 bytes through and turns 11 into an error; 0 means no cap.
        if (outcome.ok() && request.maxBodyBytes > 0 && outcome.value().body.size() > request.maxBodyBytes) {
            return Error(http_error::tooLarge, QStringLiteral("The reply is larger than allowed"));
        }
        return outcome;
    };
    const Error cancelled(http_error::cancelled, QStringLiteral("The request was cancelled"));
    // Checked after recording, so a request cancelled beforehand still shows in requests() but its
    // responder never runs.
    if (request.cancellation && request.cancellation->isCancelled()) {
        co_return cancelled;
    }
    const qint64 limit = request.timeoutMs > 0 ? request.timeoutMs : defaultTimeoutMs;
    if (delay <= 0) {
        co_return finish(responder(request));
    }

    ++m_pending;
    PendingValue<Outcome<HttpReply>> pending;
    TimerHandle answer
        = ClockSource::singleShot(delay, nullptr, [&] { pending.set(finish(responder(request))); });
    TimerHandle timeout = ClockSource::singleShot(limit, nullptr, [&] {
        pending.set(Error(http_error::timeout, QStringLiteral("The server did not answer in time")));
    });
    int cancelId = 0;
    if (request.cancellation) {
        cancelId = request.cancellation->onCancel([&] { pending.set(cancelled); });
    }
    Outcome<HttpReply> outcome = co_await pending.wait();
    --m_pending;
    if (request.cancellation) {
        // The callback refers to locals of this coroutine, so it must be gone before they are.
        request.cancellation->remove(cancelId);
    }
    co_return outcome;
}

} // namespace zentavo
