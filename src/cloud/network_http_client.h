#pragma once

#include "cloud/http_client.h"

#include <QNetworkAccessManager>
#include <QObject>

#include <memory>

namespace zentavo {

class ServerEndpoint;

// The HttpClient over QNetworkAccessManager. Time limits run on the clock
// source; a body over the request's cap is cut off as soon as it is known to
// be too large. Destroying the client ends its pending requests as "cancelled".
// Requests to the family's server (setServer) go with the TLS configuration that trusts it,
// once that is decided; a refused certificate fails them with the endpoint's error.
class NetworkHttpClient : public QObject, public HttpClient {
    Q_OBJECT
public:
    explicit NetworkHttpClient(QObject* parent = nullptr);
    ~NetworkHttpClient() override;

    [[nodiscard]] QCoro::Task<Outcome<HttpReply>> send(HttpRequest request) override;
    // The family's server whose addresses this client reaches with its trust; none by default.
    void setServer(std::shared_ptr<ServerEndpoint> server);

Q_SIGNALS:
    void aboutToBeDestroyed();

private:
    QNetworkAccessManager m_manager;
    std::shared_ptr<ServerEndpoint> m_server;
};

} // namespace zentavo
