#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>
#include <optional>

namespace zentavo::SafeLink {

// The address a link may open: http, https and mailto addresses as they are, an address
// without a scheme resolved against the web application's address (the setting "baseUrl"),
// nothing for any other scheme (file, javascript, a desktop handler's own scheme…), for an
// address that does not parse and for one that resolves to none of the allowed schemes.
std::optional<QUrl> resolve(const QString& address);

// Opens a link's address through the process-wide UrlOpener. A refused address is logged
// and not opened; when the opener answers false it is asked once more (on a desktop the
// "external application" is the same system opener). Completes with whether an attempt was
// accepted; nothing is shown to the person either way.
QCoro::Task<bool> open(QString address);

} // namespace zentavo::SafeLink
