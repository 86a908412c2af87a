#include "cloud/public_ip_lookup.h"

#include "cloud/function_error_codes.h"
#include "cloud/http_client.h"
#include "cloud/http_error_codes.h"

#include <QHostAddress>

namespace zentavo {

PublicIpLookup::PublicIpLookup(HttpClient& http, QString configuredAddress, QUrl lookupUrl)
    : http_(http)
    , configured_(std::move(configuredAddress))
    , lookupUrl_(std::move(lookupUrl))
{
}

QCoro::Task<Outcome<QString>> PublicIpLookup::lookup()
{
    if (!configured_.isEmpty()) {
        // A copy: the task's promise moves from any non-const value handed to it.
        co_return QString(configured_);
    }
    if (lookupUrl_.isEmpty()) {
        co_return Error(http_error::unavailable, QStringLiteral("No public-IP lookup service is set"));
    }
    const Outcome<HttpReply> reply = co_await http_.get(lookupUrl_, timeoutMs);
    if (!reply.ok()) {
        co_return reply.error();
    }
    const QString text = reply.value().text().trimmed();
    const QHostAddress address(text);
    if (reply.value().status != 200 || address.protocol() != QAbstractSocket::IPv4Protocol) {
        co_return Error(function_error::invalidReply,
            QStringLiteral("The public-IP lookup gave no IPv4 address"),
            QStringLiteral("status %1").arg(reply.value().status));
    }
    co_return address.toString();
}

} // namespace zentavo
