#include "backend/embedded_default.h"

#include "backend/appcast_seeder.h"
#include "backend/background_worker.h"
#include "backend/english_export_seeder.h"
#include "backend/local_backend.h"
#include "backend/local_backend_route.h"
#include "backend/loopback_http_server.h"
#include "backend/web_block_manifest_seeder.h"
#include "cloud/document_database.h"
#include "cloud/firebase_auth.h"
#include "cloud/firebase_auth_provider_impl.h"
#include "cloud/firebase_storage_provider_impl.h"
#include "cloud/firestore_provider_impl.h"
#include "cloud/function_client.h"
#include "cloud/network_http_client.h"
#include "cloud/principal.h"
#include "cloud/public_ip_lookup.h"
#include "cloud/sqlite_document_store.h"
#include "cloud/storage_buckets.h"

#include <QDir>

namespace zentavo {

EmbeddedDefault::~EmbeddedDefault() = default;

HttpClient& EmbeddedDefault::http() const
{
    return *route_;
}

namespace {

QString textSetting(const DocumentMap& settings, const QString& key)
{
    const DocumentValue* value = settings.find(key);
    return value != nullptr && value->isText() ? value->toText() : QString();
}

void warnUnpublished(const char* what, const Outcome<bool>& seeded)
{
    if (!seeded.ok()) {
        qWarning("%s cannot be published: %s", what, qPrintable(seeded.error().toString()));
    }
}

// The first start publishes what staff publish elsewhere: the shipped English texts, so the
// program loads them the way it loads any export, the web-block catalogue and the companion
// browser's download manifests.
void seedDistribution(
    FirebaseStorageProviderImpl& storage, const StorageBuckets& buckets, const DocumentMap& settings)
{
    if (!buckets.shareDrive.isEmpty()) {
        const QString manifestToken = textSetting(settings, QStringLiteral("localisationManifestToken"));
        if (!manifestToken.isEmpty()) {
            warnUnpublished("The English texts",
                EnglishExportSeeder::seed(*storage.storageFor(buckets.shareDrive), manifestToken));
        }
        const QString downloadUrl = textSetting(settings, QStringLiteral("orvaneWebsiteUrl"));
        if (!downloadUrl.isEmpty()) {
            warnUnpublished("The companion browser's manifests",
                AppcastSeeder::seed(*storage.storageFor(buckets.shareDrive),
                    AppcastSeeder::environmentOf(textSetting(settings, QStringLiteral("buildType"))),
                    downloadUrl));
        }
        const QString webBlockToken = textSetting(settings, QStringLiteral("webBlockManifestToken"));
        if (!webBlockToken.isEmpty()) {
            warnUnpublished("The web-block catalogue",
                WebBlockManifestSeeder::seed(*storage.storageFor(buckets.shareDrive), webBlockToken));
        }
    }
}

} // namespace

Outcome<std::unique_ptr<EmbeddedDefault>> EmbeddedDefault::open(Settings settings)
{
    const QDir folder(settings.dataFolder);
    if (!QDir().mkpath(settings.dataFolder)) {
        return Error(
            QStringLiteral("io"), QStringLiteral("The data folder cannot be made"), settings.dataFolder);
    }
    std::unique_ptr<EmbeddedDefault> made(new EmbeddedDefault());
    made->endpoints_ = CloudEndpoints::fromSettings(settings.settings);
    const auto buckets = std::make_shared<StorageBuckets>(StorageBuckets::fromSettings(settings.settings));

    auto store = SqliteDocumentStore::open(folder.filePath(QStringLiteral("store.sqlite")));
    if (!store.ok()) {
        return store.error();
    }
    made->store_ = store.takeValue();
    made->database_ = DocumentDatabase::create(made->store_, Principal::signedOut());

    const CloudEndpoints& endpoints = made->endpoints_;
    const DocumentValue* automationReset = settings.settings.find(QStringLiteral("backendAutomationReset"));
    auto backend = LocalBackend::open({ folder.filePath(QStringLiteral("backend")), endpoints.functionsBase,
        endpoints.webBase, endpoints.authEndpoint, endpoints.storageEndpoint, *buckets,
        automationReset != nullptr && automationReset->isBool() && automationReset->toBool() });
    if (!backend.ok()) {
        return backend.error();
    }
    made->backend_ = backend.takeValue();
    made->backend_->attachStore(DocumentDatabase::create(made->store_, Principal::admin()));
    made->backend_->worker()->start();

    made->network_ = std::make_unique<NetworkHttpClient>();
    made->route_ = std::make_unique<LocalBackendRoute>(*made->backend_, made->network_.get());
    made->authClient_ = std::make_shared<FirebaseAuth>(*made->route_,
        FirebaseAuth::Settings { endpoints.authEndpoint, folder.filePath(QStringLiteral("session.json")) },
        made->database_);
    made->firestore_ = std::make_unique<FirestoreProviderImpl>(made->database_);
    made->auth_ = std::make_unique<FirebaseAuthProviderImpl>(made->authClient_);

    FirebaseStorage::Context storage;
    storage.folder = made->backend_->storageFolder();
    storage.buckets = buckets;
    storage.endpoint = endpoints.storageEndpoint;
    storage.principal = [database = std::weak_ptr<DocumentDatabase>(made->database_)] {
        const auto handle = database.lock();
        return handle ? handle->principal() : Principal::signedOut();
    };
    made->storage_ = std::make_unique<FirebaseStorageProviderImpl>(storage);

    seedDistribution(*made->storage_, *buckets, settings.settings);

    FirebaseAuth* auth = made->authClient_.get();
    made->functions_ = std::make_unique<FunctionClient>(
        *made->route_, endpoints.functionsBase, [auth]() -> QCoro::Task<std::optional<QString>> {
            if (!auth->currentUser()) {
                co_return std::nullopt;
            }
            const Outcome<QString> token = co_await auth->getIdToken();
            co_return token.ok() ? std::optional<QString>(token.value()) : std::nullopt;
        });
    made->publicIp_ = std::make_unique<PublicIpLookup>(
        *made->route_, endpoints.publicIpAddress, endpoints.publicIpLookup);

    if (settings.serveLoopback) {
        LocalBackend* served = made->backend_.get();
        made->server_ = std::make_unique<LoopbackHttpServer>(
            [served](HttpRequest request) { return served->serve(std::move(request)); });
        const int port = endpoints.functionsBase.port(-1);
        if (port <= 0 || !made->server_->listen(static_cast<quint16>(port))) {
            // Another program may serve this port already; in process everything still works.
            qWarning("The loopback port %d cannot be taken; the backend is reachable in process only", port);
            made->server_.reset();
        }
    }
    return made;
}

} // namespace zentavo
