#pragma once

#include "cloud/http_client.h"

#include <QList>
#include <QString>

#include <functional>

namespace zentavo {

// A scriptable HttpClient: replies chosen by method and address, every request
// recorded byte for byte, delays on the clock source, every error kind on demand.
// A request's own time limit, cap and cancellation apply as they would on the wire.
class FakeHttpClient : public HttpClient {
public:
    using Responder = std::function<Outcome<HttpReply>(const HttpRequest&)>;

    // Replies to method and address (the query is ignored when no route names it).
    void reply(const QByteArray& method, const QUrl& url, int status, const QByteArray& body = {},
        QList<QPair<QByteArray, QByteArray>> headers = {}, qint64 delayMs = 0);
    // Ends requests to method and address with an error of that kind.
    void fail(const QByteArray& method, const QUrl& url, const QString& code, qint64 delayMs = 0);
    void respond(const QByteArray& method, const QUrl& url, Responder responder, qint64 delayMs = 0);
    // Used when no route matches; by default the host is unreachable ("unavailable").
    void setFallback(Responder responder);
    void clearRoutes();

    const QList<HttpRequest>& requests() const { return m_requests; }
    const HttpRequest& lastRequest() const { return m_requests.constLast(); }
    int pendingCount() const { return m_pending; }

    [[nodiscard]] QCoro::Task<Outcome<HttpReply>> send(HttpRequest request) override;

private:
    struct Route {
        QByteArray method;
        QUrl url;
        Responder responder;
        qint64 delayMs = 0;
    };
    const Route* match(const HttpRequest& request) const;

    QList<Route> m_routes;
    Responder m_fallback;
    QList<HttpRequest> m_requests;
    int m_pending = 0;
};

} // namespace zentavo
