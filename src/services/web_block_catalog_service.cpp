#include "services/web_block_catalog_service.h"

#include "cloud/cloud_endpoints.h"
#include "cloud/firebase_storage.h"
#include "cloud/http_client.h"
#include "cloud/storage_buckets.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/json_codec.h"

namespace zentavo {

WebBlockCatalogService::WebBlockCatalogService(HttpClient& http, AppSharedPreferences& prefs)
    : WebBlockCatalogService(http, prefs, manifestAddress(AppSharedPreferences::env()))
{
}

WebBlockCatalogService::WebBlockCatalogService(
    HttpClient& http, AppSharedPreferences& prefs, std::optional<QUrl> manifestAddress)
    : http_(http)
    , prefs_(prefs)
    , address_(std::move(manifestAddress))
{
}

std::optional<QUrl> WebBlockCatalogService::manifestAddress(const DocumentMap& settings)
{
    FirebaseStorage::Context context;
    context.endpoint = CloudEndpoints::fromSettings(settings).storageEndpoint;
    const QString bucket = StorageBuckets::fromSettings(settings).shareDrive;
    const DocumentValue* token = settings.find(tokenSetting);
    if (context.endpoint.isEmpty() || bucket.isEmpty() || !token || !token->isText()
        || token->toText().isEmpty())
        return std::nullopt;
    const FirebaseStorage shareDrive(std::move(context), bucket);
    return QUrl(shareDrive.downloadUrl(manifestPath, token->toText()), QUrl::StrictMode);
}

bool WebBlockCatalogService::isCatalogue(const QByteArray& text)
{
    try {
        const DocumentValue parsed = JsonCodec::parse(text);
        if (!parsed.isMap())
            return false;
        const DocumentValue* categories = parsed.toMap().find(QStringLiteral("categories"));
        return categories && categories->isList();
    } catch (const std::exception&) {
        return false;
    }
}

QCoro::Task<std::optional<QByteArray>> WebBlockCatalogService::fetchRaw()
{
    if (!address_)
        co_return std::nullopt;
    const Outcome<HttpReply> reply = co_await http_.get(*address_);
    if (!reply.ok() || reply.value().status != 200)
        co_return std::nullopt;
    co_return reply.value().body;
}

QCoro::Task<QList<WebBlockCategory>> WebBlockCatalogService::load()
{
    const std::optional<QByteArray> text = co_await fetchRaw();
    // A download that is no catalogue would hide the good copy until the next good one.
    if (!text || !isCatalogue(*text))
        co_return co_await loadCached();
    static_cast<void>(prefs_.setWebBlockManifest(QString::fromUtf8(*text)));
    co_return WebBlockCategory::parseWebBlockManifest(*text);
}

QCoro::Task<QList<WebBlockCategory>> WebBlockCatalogService::loadCached()
{
    const std::optional<QString> cached = co_await prefs_.getWebBlockManifest();
    if (!cached)
        co_return QList<WebBlockCategory> {};
    co_return WebBlockCategory::parseWebBlockManifest(cached->toUtf8());
}

} // namespace zentavo
