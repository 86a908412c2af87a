#include "cloud/http_client.h"

namespace zentavo {

QCoro::Task<Outcome<HttpReply>> HttpClient::postJson(
    QUrl url, QByteArray json, QList<QPair<QByteArray, QByteArray>> headers, qint64 timeoutMs)
{
    HttpRequest request;
    request.method = "POST";
    request.url = std::move(url);
    request.headers.emplaceBack("Content-Type", "application/json; charset=UTF-8");
    request.headers.append(headers);
    request.body = std::move(json);
    request.timeoutMs = timeoutMs;
    co_return co_await send(std::move(request));
}

QCoro::Task<Outcome<HttpReply>> HttpClient::get(QUrl url, qint64 timeoutMs)
{
    HttpRequest request;
    request.url = std::move(url);
    request.timeoutMs = timeoutMs;
    co_return co_await send(std::move(request));
}

} // namespace zentavo
