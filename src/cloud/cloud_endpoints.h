#pragma once

#include "foundation/document_map.h"

#include <QString>
#include <QUrl>

namespace zentavo {

// The outside addresses the cloud clients use, read from the settings map:
// "functionsBaseUrl", "authEndpoint" (when absent: "/auth" on the functions'
// host), "storageEndpoint", "baseUrl" (the web application, where mailed links
// lead), "publicIpAddress" (a fixed public-IP answer for local builds; empty
// means ask the lookup service) and "publicIpLookupUrl" (that service: a GET whose
// body is the address).
struct CloudEndpoints {
    QUrl functionsBase;
    QUrl authEndpoint;
    QUrl storageEndpoint;
    QUrl webBase;
    QString publicIpAddress;
    QUrl publicIpLookup;

    static CloudEndpoints fromSettings(const DocumentMap& settings);
    // The same addresses on a family's server: each that lies on the functions' host (the
    // backend's own server) keeps its path and takes the server's scheme, host and port.
    // The public-IP lookup, elsewhere, is kept.
    CloudEndpoints onServer(const QUrl& server) const;
    // The settings entries that put the same addresses on the server ("functionsBaseUrl",
    // "authEndpoint", "storageEndpoint", "baseUrl"), for the readers of the settings map.
    static DocumentMap settingsOnServer(const DocumentMap& settings, const QUrl& server);
};

} // namespace zentavo
