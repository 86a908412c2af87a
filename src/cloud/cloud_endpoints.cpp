/*
 * Reads the service addresses from a settings map and rebases them on another server.
 * settingsOnServer chains the two steps and writes the moved addresses back under the keys
 * fromSettings reads.
 */
#include "cloud/cloud_endpoints.h"

namespace zentavo {

CloudEndpoints CloudEndpoints::fromSettings(const DocumentMap& settings)
{
    const auto text = [&settings](const char* key) {
        const DocumentValue* value = settings.find(QLatin1String(key));
        return value && value->isText() ? value->toText() : QString();
    };
    CloudEndpoints endpoints;
    endpoints.functionsBase = QUrl(text("functionsBaseUrl"));
    endpoints.authEndpoint = QUrl(text("authEndpoint"));
    // The leading slash replaces the whole path of the base: path "/app/api" on port 5001 gives
    // "/auth" on port 5001.
    if (endpoints.authEndpoint.isEmpty() && endpoints.functionsBase.isValid()) {
        endpoints.authEndpoint = endpoints.functionsBase.resolved(QUrl(QStringLiteral("/auth")));
    }
    endpoints.storageEndpoint = QUrl(text("storageEndpoint"));
    endpoints.webBase = QUrl(text("baseUrl"));
    endpoints.publicIpAddress = text("publicIpAddress");
    endpoints.publicIpLookup = QUrl(text("publicIpLookupUrl"));
    return endpoints;
}

CloudEndpoints CloudEndpoints::onServer(const QUrl& server) const
{
    const QUrl backend = functionsBase;
    // Host and port must both match. port(-1) is -1 when none is written, so a URL that spells out
    // 443 does not match one that leaves it out.
    const auto moved = [&backend, &server](QUrl url) {
        const bool onBackend = url.host().compare(backend.host(), Qt::CaseInsensitive) == 0
            && url.port(-1) == backend.port(-1);
        // When the backend is empty too, an empty URL matches it; this test keeps an absent
        // address absent.
        if (url.isEmpty() || !onBackend) {
            return url;
        }
        url.setScheme(server.scheme());
        url.setHost(server.host());
        // A server without a port passes -1, which clears the old port.
        url.setPort(server.port(-1));
        return url;
    };
    CloudEndpoints rebased = *this;
    rebased.functionsBase = moved(functionsBase);
    rebased.authEndpoint = moved(authEndpoint);
    rebased.storageEndpoint = moved(storageEndpoint);
    rebased.webBase = moved(webBase);
    return rebased;
}

DocumentMap CloudEndpoints::settingsOnServer(const DocumentMap& settings, const QUrl& server)
{
    const CloudEndpoints moved = fromSettings(settings).onServer(server);
    DocumentMap entries;
    const auto put = [&entries](const char* key, const QUrl& url) {
        if (!url.isEmpty()) {
            entries.insert(QLatin1String(key), url.toString());
        }
    };
    put("functionsBaseUrl", moved.functionsBase);
    put("authEndpoint", moved.authEndpoint);
    put("storageEndpoint", moved.storageEndpoint);
    put("baseUrl", moved.webBase);
    return entries;
}

} // namespace zentavo
