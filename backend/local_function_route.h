#pragma once

#include "cloud/http_client.h"

#include <QUrl>

namespace zentavo {

class FunctionDispatcher;

// An HttpClient that hands requests for the functions base to the dispatcher in
// this process (the same bytes, no socket) and everything else to the next client.
class LocalFunctionRoute : public HttpClient {
public:
    // next may be nullptr: other addresses are then "unavailable".
    LocalFunctionRoute(const FunctionDispatcher& dispatcher, QUrl functionsBase, HttpClient* next = nullptr);

    [[nodiscard]] QCoro::Task<Outcome<HttpReply>> send(HttpRequest request) override;

private:
    const FunctionDispatcher& m_dispatcher;
    QUrl m_base;
    HttpClient* m_next;
};

} // namespace zentavo
