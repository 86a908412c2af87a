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
    if (endpoints.authEndpoint.isEmpty() && endpoints.functionsBase.isValid()) {
        endpoints.authEndpoint = endpoints.functionsBase.resolved(QUrl(QStringLiteral("/auth")));
    }
    endpoints.storageEndpoint = QUrl(text("storageEndpoint"));
    endpoints.webBase = QUrl(text("baseUrl"));
    endpoints.publicIpAddress = text("publicIpAddress");
    endpoints.publicIpLookup = QUrl(text("publicIpLookupUrl"));
    return endpoints;
}

} // namespace zentavo
