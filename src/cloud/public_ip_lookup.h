#pragma once

#include "foundation/outcome.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

namespace zentavo {

class HttpClient;

// This machine's public IPv4 address as text, for the heartbeat and the chat's
// device facts: the configured answer when the settings give one (local builds),
// else a GET of the lookup service. Not reaching the service is the HTTP client's
// failure, passed on; it never stands for "no address".
class PublicIpLookup {
public:
    static constexpr qint64 timeoutMs = 10'000;

    PublicIpLookup(HttpClient& http, QString configuredAddress, QUrl lookupUrl);

    // "invalid-reply" when the service answers anything but 200 with an IPv4 address;
    // "unavailable" when there is neither an answer nor a service.
    [[nodiscard]] QCoro::Task<Outcome<QString>> lookup();

private:
    HttpClient& http_;
    QString configured_;
    QUrl lookupUrl_;
};

} // namespace zentavo
