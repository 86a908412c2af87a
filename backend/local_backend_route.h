#pragma once

#include "cloud/http_client.h"

#include <QUrl>

namespace zentavo {

class LocalBackend;

// An HttpClient that hands the requests the local backend answers (functions,
// authentication, storage downloads on the backend's host) to it in this process,
// the same bytes without a socket, and everything else to the next client.
class LocalBackendRoute : public HttpClient {
public:
    // next may be nullptr: other addresses are then "unavailable".
    LocalBackendRoute(LocalBackend& backend, HttpClient* next = nullptr);

    [[nodiscard]] QCoro::Task<Outcome<HttpReply>> send(HttpRequest request) override;

private:
    bool isForBackend(const QUrl& url) const;

    LocalBackend& m_backend;
    HttpClient* m_next;
};

} // namespace zentavo
