#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>

#include <memory>

namespace zentavo {

class HttpCancellation;

// One outgoing HTTP request. Headers keep the order they were given in.
struct HttpRequest {
    QByteArray method = "GET";
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // 0 takes the client's default time limit.
    qint64 timeoutMs = 0;
    // Largest reply body accepted; 0 accepts any size.
    qint64 maxBodyBytes = 0;
    // Lets the caller give up on the request; the outcome is then "cancelled".
    std::shared_ptr<HttpCancellation> cancellation;

    // The first header of that name (compared without case), or a null array.
    QByteArray header(const QByteArray& name) const
    {
        for (const auto& [key, value] : headers) {
            if (key.compare(name, Qt::CaseInsensitive) == 0) {
                return value;
            }
        }
        return {};
    }
};

} // namespace zentavo
