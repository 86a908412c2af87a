#pragma once

#include "cloud/http_client.h"

#include <QNetworkAccessManager>
#include <QObject>

namespace zentavo {

// The HttpClient over QNetworkAccessManager. Time limits run on the clock
// source; a body over the request's cap is cut off as soon as it is known to
// be too large. Destroying the client ends its pending requests as "cancelled".
class NetworkHttpClient : public QObject, public HttpClient {
    Q_OBJECT
public:
    explicit NetworkHttpClient(QObject* parent = nullptr);
    ~NetworkHttpClient() override;

    [[nodiscard]] QCoro::Task<Outcome<HttpReply>> send(HttpRequest request) override;

Q_SIGNALS:
    void aboutToBeDestroyed();

private:
    QNetworkAccessManager m_manager;
};

} // namespace zentavo
