#include "backend/embedded_default.h"

#include "backend/background_worker.h"
#include "backend/distribution_seeder.h"
#include "backend/local_backend.h"
#include "backend/local_backend_route.h"
#include "backend/loopback_http_server.h"
#include "backend/private_file.h"
#include "backend/web_link_base.h"
#include "cloud/document_database.h"
#include "cloud/firebase_auth.h"
#include "cloud/firebase_auth_provider_impl.h"
#include "cloud/firebase_storage_provider_impl.h"
#include "cloud/firestore_provider_impl.h"
#include "cloud/function_client.h"
#include "cloud/network_http_client.h"
#include "cloud/principal.h"
#include "cloud/public_ip_lookup.h"
#include "cloud/remote_document_store.h"
#include "cloud/server_endpoint.h"
#include "cloud/sqlite_document_store.h"
#include "cloud/storage_buckets.h"
#include "cloud/storage_folder.h"
#include "cloud/storage_server_client.h"
#include "foundation/exception.h"
#include "foundation/json_codec.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace zentavo {

EmbeddedDefault::~EmbeddedDefault()
{
    // What waited for the first frame is published by a program that ends before it.
    publishDistribution();
    // The others of the family take the lease over as soon as they see this go.
    if (!servingFile_.isEmpty()) {
        QFile::remove(servingFile_);
    }
}

void EmbeddedDefault::publishDistribution()
{
    if (backend_)
        backend_->storageFolder()->runPendingWork();
}

void EmbeddedDefault::resumeWork()
{
    if (backend_ && backend_->worker())
        backend_->worker()->resumeWork();
}

HttpClient& EmbeddedDefault::http() const
{
    return *route_;
}

namespace {

// The store's connections trust what the server's endpoint decides: the certificate pinned now,
// or the one pinned on first use (by this check or by any other request to the server).
QCoro::Task<void> trustOnce(std::shared_ptr<ServerEndpoint> server, std::weak_ptr<RemoteDocumentStore> store)
{
    const Outcome<QSslConfiguration> trust = co_await server->trust();
    if (const std::shared_ptr<RemoteDocumentStore> remote = store.lock(); remote && trust.ok()) {
        remote->setSslConfiguration(trust.value());
    }
}

void followTrust(
    const std::shared_ptr<ServerEndpoint>& server, const std::shared_ptr<RemoteDocumentStore>& store)
{
    if (server->pinnedFingerprint()) {
        return;
    }
    RemoteDocumentStore* remote = store.get();
    ServerEndpoint* endpoint = server.get();
    QObject::connect(endpoint, &ServerEndpoint::pinned, remote,
        [remote, endpoint] { remote->setSslConfiguration(endpoint->sslConfiguration()); });
    trustOnce(server, store).then([] {});
}

} // namespace

Outcome<std::unique_ptr<EmbeddedDefault>> EmbeddedDefault::open(Settings settings)
{
    const QDir folder(settings.dataFolder);
    if (!QDir().mkpath(settings.dataFolder)) {
        return Error(
            QStringLiteral("io"), QStringLiteral("The data folder cannot be made"), settings.dataFolder);
    }
    const bool family = !settings.familyFolder.isEmpty();
    const QDir shared(family ? settings.familyFolder : settings.dataFolder);
    if (family && !QDir().mkpath(settings.familyFolder)) {
        return Error(
            QStringLiteral("io"), QStringLiteral("The family folder cannot be made"), settings.familyFolder);
    }
    std::unique_ptr<EmbeddedDefault> made(new EmbeddedDefault());
    // The local backend keeps the configured addresses; the clients reach the family's server,
    // when one is named, on its address (the local route passes those on to the network).
    const CloudEndpoints configured = CloudEndpoints::fromSettings(settings.settings);
    made->familyServer_ = settings.server;
    made->endpoints_ = made->familyServer_ ? configured.onServer(made->familyServer_->url()) : configured;
    const auto buckets = std::make_shared<StorageBuckets>(StorageBuckets::fromSettings(settings.settings));

    // The ID token the server's store is signed in with: the signed-in user's, once the
    // authentication client (made below, on this handle) is there.
    const auto tokenHolder = std::make_shared<std::weak_ptr<FirebaseAuth>>();
    if (made->familyServer_) {
        auto remote = RemoteDocumentStore::open(made->familyServer_->storeUrl(),
            made->familyServer_->sslConfiguration(), folder.filePath(QStringLiteral("store-cache")),
            [tokenHolder](const Principal&) {
                const std::shared_ptr<FirebaseAuth> auth = tokenHolder->lock();
                if (!auth) {
                    return QString();
                }
                const QString token = auth->currentIdToken();
                if (token.isEmpty() && auth->currentUser()) {
                    // A restored session has no token yet, and one that ran out is not sent: a
                    // new one is asked for, and reaches the server when it changes the principal.
                    auth->getIdToken().then([](const Outcome<QString>&) {});
                }
                return token;
            });
        if (!remote.ok()) {
            return remote.error();
        }
        made->remote_ = remote.takeValue();
        followTrust(made->familyServer_, made->remote_);
        made->database_ = DocumentDatabase::create(made->remote_, Principal::signedOut());
    } else {
        auto store = SqliteDocumentStore::open(shared.filePath(QStringLiteral("store.sqlite")));
        if (!store.ok()) {
            return store.error();
        }
        made->store_ = store.takeValue();
        made->database_ = DocumentDatabase::create(made->store_, Principal::signedOut());
    }

    const CloudEndpoints& endpoints = made->endpoints_;
    const DocumentValue* automationReset = settings.settings.find(QStringLiteral("backendAutomationReset"));
    auto backend = LocalBackend::open({ shared.filePath(QStringLiteral("backend")), configured.functionsBase,
        configured.webBase, configured.authEndpoint, configured.storageEndpoint, *buckets,
        automationReset != nullptr && automationReset->isBool() && automationReset->toBool(), family });
    if (!backend.ok()) {
        return backend.error();
    }
    made->backend_ = backend.takeValue();
    // The server runs the family's background work and functions on its own store.
    if (made->store_) {
        made->backend_->attachStore(DocumentDatabase::create(made->store_, Principal::admin()));
        if (settings.holdWork) {
            made->backend_->worker()->holdWork();
        }
        made->backend_->worker()->start();
    }

    made->network_ = std::make_unique<NetworkHttpClient>();
    made->network_->setServer(made->familyServer_);
    made->route_ = std::make_unique<LocalBackendRoute>(*made->backend_, made->network_.get());
    // The sign-in is each program's own, in its own folder.
    made->authClient_ = std::make_shared<FirebaseAuth>(*made->route_,
        FirebaseAuth::Settings { endpoints.authEndpoint, folder.filePath(QStringLiteral("session.json")) },
        made->database_);
    *tokenHolder = made->authClient_;
    if (made->remote_) {
        // The server holds the token its connection was greeted with until told of a new one: a
        // renewal keeps the same principal, so the store handle alone would not say so.
        made->tokenFollow_ = made->authClient_->idTokenChanges().listen(
            [remote = std::weak_ptr<RemoteDocumentStore>(made->remote_)](const QString&) {
                if (const std::shared_ptr<RemoteDocumentStore> held = remote.lock()) {
                    held->renewToken();
                }
            });
    }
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
    FirebaseAuth* auth = made->authClient_.get();
    // The signed-in user's ID token for the server's functions and storage routes.
    const auto idTokens = [auth]() -> QCoro::Task<std::optional<QString>> {
        if (!auth->currentUser()) {
            co_return std::nullopt;
        }
        const Outcome<QString> token = co_await auth->getIdToken();
        co_return token.ok() ? std::optional<QString>(token.value()) : std::nullopt;
    };
    // On a family's server the objects are the server's, so that every machine of the family
    // reaches them by the addresses handed out; downloads are cached in "storage-cache".
    if (made->familyServer_) {
        storage.server = std::make_shared<StorageServerClient>(*made->route_, endpoints.storageEndpoint,
            idTokens, std::make_shared<StorageFolder>(folder.filePath(QStringLiteral("storage-cache"))));
    }
    made->storage_ = std::make_unique<FirebaseStorageProviderImpl>(storage);

    // The first start publishes what staff publish elsewhere; a family's server publishes its own.
    // It writes and syncs a file a shipped language, so it waits for the program's first frame
    // (publishDistribution) unless something looks into the storage before.
    if (!made->familyServer_ && !buckets->shareDrive.isEmpty()) {
        made->backend_->storageFolder()->setPendingWork(
            [storage = made->storage_.get(), bucket = buckets->shareDrive, environment = settings.settings] {
                DistributionSeeder::publish(*storage->storageFor(bucket), environment);
            });
    }

    made->functions_ = std::make_unique<FunctionClient>(*made->route_, endpoints.functionsBase, idTokens);
    made->publicIp_ = std::make_unique<PublicIpLookup>(
        *made->route_, endpoints.publicIpAddress, endpoints.publicIpLookup);

    made->serveLoopback_ = settings.serveLoopback;
    made->backendFolder_ = shared.filePath(QStringLiteral("backend"));
    if (family && !made->familyServer_) {
        EmbeddedDefault* self = made.get();
        BackgroundWorker* worker = made->backend_->worker();
        worker->setOnLeaseChanged([self](bool holds) { self->followLease(holds); });
        if (worker->holdsLease()) {
            made->followLease(true);
        }
    } else if (settings.serveLoopback && !made->familyServer_) {
        made->serve();
        if (made->server_) {
            made->writeServingFile();
        }
    }
    return made;
}

namespace {

// The port this backend folder was last served on when that was not the configured one: kept,
// so that the links mailed from it still lead to it after a restart.
const QString portFile = QStringLiteral("port.json");

std::optional<quint16> rememberedPort(const QString& backendFolder)
{
    const Outcome<std::optional<QByteArray>> read = PrivateFile::read(QDir(backendFolder).filePath(portFile));
    if (!read.ok() || !read.value())
        return std::nullopt;
    try {
        const DocumentValue parsed = JsonCodec::parse(*read.value());
        const DocumentValue port
            = parsed.isMap() ? parsed.toMap().value(QStringLiteral("port")) : DocumentValue();
        if (port.isInteger() && port.toInteger() > 0 && port.toInteger() <= 65535)
            return static_cast<quint16>(port.toInteger());
    } catch (const Exception&) {
        // A damaged file names no port; the next one served is written again.
    }
    return std::nullopt;
}

} // namespace

void EmbeddedDefault::serve()
{
    LocalBackend* served = backend_.get();
    server_ = std::make_unique<LoopbackHttpServer>([served](HttpRequest request) {
        // Taken on another port than the configured one, it is still the configured address.
        request.url = served->webLinks().onConfiguredPort(request.url);
        return served->serve(std::move(request));
    });
    const int port = endpoints_.functionsBase.port(-1);
    if (port <= 0) {
        server_.reset();
        return;
    }
    // Each backend folder keeps a port of its own: the one it was served on before, else the
    // configured one. Another program may hold it (another account's or family's, or one that
    // has nothing to do with this one): a free one then serves this backend, the links it mails
    // name that one, and it is kept for the next start.
    const std::optional<quint16> remembered = rememberedPort(backendFolder_);
    const bool listening = (remembered && server_->listen(*remembered))
        || server_->listen(static_cast<quint16>(port)) || server_->listen(0);
    if (!listening) {
        qWarning("The loopback port %d cannot be taken, nor any other; the backend is reachable in "
                 "process only",
            port);
        server_.reset();
        backend_->webLinks().setServedPort(std::nullopt);
        return;
    }
    if (server_->port() != port && server_->port() != remembered) {
        qWarning("The loopback port %d is taken by another program; this backend serves on %d, and its "
                 "mailed links name that port",
            port, server_->port());
    }
    const QString portPath = QDir(backendFolder_).filePath(portFile);
    if (server_->port() == port) {
        QFile::remove(portPath);
    } else if (server_->port() != remembered) {
        const DocumentMap kept { { QStringLiteral("port"), static_cast<int>(server_->port()) } };
        if (const Outcome<void> written
            = PrivateFile::write(portPath, JsonCodec::serialize(DocumentValue(kept)));
            !written.ok()) {
            qWarning("The served port cannot be kept: %s", qPrintable(written.error().toString()));
        }
    }
    backend_->webLinks().setServedPort(server_->port());
    // The web application's pages may call the backend: on this server, or where it lives.
    server_->setTrustedOrigins({ backend_->webLinks().current() });
}

void EmbeddedDefault::writeServingFile()
{
    // Written whether or not the port could be had: the others learn who serves, and see it go.
    const QString path = QDir(backendFolder_).filePath(BackgroundWorker::servingFile);
    DocumentMap serving { { QStringLiteral("pid"), QCoreApplication::applicationPid() } };
    if (server_) {
        QUrl address = endpoints_.functionsBase;
        address.setPort(server_->port());
        serving.insert(QStringLiteral("address"), address.toString());
    }
    if (const Outcome<void> written = PrivateFile::write(path, JsonCodec::serialize(DocumentValue(serving)));
        written.ok()) {
        servingFile_ = path;
    } else {
        qWarning("The serving file cannot be written: %s", qPrintable(written.error().toString()));
    }
}

void EmbeddedDefault::followLease(bool holds)
{
    if (!holds) {
        server_.reset();
        servingFile_.clear();
        backend_->webLinks().setServedPort(std::nullopt);
        return;
    }
    if (serveLoopback_ && !server_) {
        serve();
    }
    writeServingFile();
}

} // namespace zentavo
