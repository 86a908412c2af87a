#pragma once

#include "cloud/http_reply.h"
#include "cloud/http_request.h"
#include "foundation/outcome.h"

#include <QCoro/QCoroTask>

namespace zentavo {

// The one way the program talks HTTP to the outside. A request ends in a reply
// (any status) or in an error whose code is one of http_error's kinds; being
// unable to reach a server is never turned into a reply.
class HttpClient {
public:
    static constexpr qint64 defaultTimeoutMs = 30'000;

    virtual ~HttpClient() = default;

    [[nodiscard]] virtual QCoro::Task<Outcome<HttpReply>> send(HttpRequest request) = 0;

    // A POST of a JSON body with "Content-Type": "application/json; charset=UTF-8".
    [[nodiscard]] QCoro::Task<Outcome<HttpReply>> postJson(
        QUrl url, QByteArray json, QList<QPair<QByteArray, QByteArray>> headers = {}, qint64 timeoutMs = 0);
    [[nodiscard]] QCoro::Task<Outcome<HttpReply>> get(QUrl url, qint64 timeoutMs = 0);
};

} // namespace zentavo
