/*
 * Runs a TLS listener on loopback over a backend and document store that outlive it. The first
 * successful start opens the backend, the store engine and the applied-write ids and builds the
 * store protocol server on them; a later start only makes a new listener over the same objects.
 * Ordinary requests go to the backend, upgraded sockets on the store protocol's path to the store
 * server. The outbox and storage folder accessors dereference the backend, so they need a
 * successful start first, while the store handle is null until then.
 */
#include "support/app/family_server_rig.h"

#include "backend/applied_write_ids.h"
#include "backend/background_worker.h"
#include "backend/local_backend.h"
#include "backend/loopback_http_server.h"
#include "backend/store_protocol_server.h"
#include "cloud/cloud_endpoints.h"
#include "cloud/document_database.h"
#include "cloud/principal.h"
#include "cloud/sqlite_document_store.h"
#include "cloud/storage_buckets.h"
#include "cloud/store_message.h"

#include <QHostAddress>

namespace zentavo {

FamilyServerRig::FamilyServerRig(DocumentMap settings)
    : settings_(std::move(settings))
    , certificate_(makeCertificate())
{
}

FamilyServerRig::~FamilyServerRig()
{
    // The listener goes first because its handlers use the backend and the store server; the store
    // server goes before the backend whose tokens it was given.
    stop();
    storeServer_.reset();
    backend_.reset();
}

TestCertificate FamilyServerRig::makeCertificate()
{
    return TestCertificate::make(
        QStringLiteral("localhost"), { QStringLiteral("DNS:localhost"), QStringLiteral("IP:127.0.0.1") });
}

QUrl FamilyServerRig::url() const
{
    return QUrl(QStringLiteral("https://127.0.0.1:%1").arg(port_));
}

bool FamilyServerRig::start()
{
    if (http_)
        return true;
    // The handler looks up the backend when a request arrives, since on the first start the
    // listener exists before the backend does.
    auto http = std::make_unique<LoopbackHttpServer>(
        [this](HttpRequest request) { return backend_->serve(std::move(request)); });
    http->setServedNames({ QStringLiteral("127.0.0.1"), QStringLiteral("localhost") });
    // Port 0 on the first start lets the system pick one, say 40123; kept below, that number is
    // asked for again after a stop, so clients' addresses stay valid.
    if (!http->listenTls(QHostAddress::LocalHost, port_, certificate_.serverConfiguration())) {
        qWarning("The family's server cannot listen");
        return false;
    }
    port_ = http->port();
    if (!backend_) {
        // Listening had to come first: the endpoints are built from the address, which holds the
        // real port only now.
        const CloudEndpoints endpoints = CloudEndpoints::fromSettings(settings_).onServer(url());
        Outcome<std::unique_ptr<LocalBackend>> opened = LocalBackend::open(
            { folder_.filePath(QStringLiteral("backend")), endpoints.functionsBase, endpoints.webBase,
                endpoints.authEndpoint, endpoints.storageEndpoint, StorageBuckets::fromSettings(settings_) });
        Outcome<std::shared_ptr<SqliteDocumentStore>> store
            = SqliteDocumentStore::open(folder_.filePath(QStringLiteral("store.sqlite")));
        Outcome<std::unique_ptr<AppliedWriteIds>> writeIds
            = AppliedWriteIds::open(folder_.filePath(QStringLiteral("applied_writes.sqlite")));
        // Nothing has been stored in the members but the port, so the local listener closes on
        // return and another start tries all three again.
        if (!opened.ok() || !store.ok() || !writeIds.ok()) {
            qWarning("The family's server cannot open its folder");
            return false;
        }
        backend_ = opened.takeValue();
        engine_ = store.takeValue();
        admin_ = DocumentDatabase::create(engine_, Principal::admin());
        backend_->attachStore(admin_);
        backend_->worker()->start();
        storeServer_
            = std::make_unique<StoreProtocolServer>(engine_, backend_->tokens(), writeIds.takeValue());
    }
    // Each listener is new and needs the taker set again. Assigning the member last makes a
    // non-null listener mean a completed start.
    http->setUpgradeTaker(QString::fromLatin1(StoreProtocol::path),
        [server = storeServer_.get()](QTcpSocket* socket) { server->handleConnection(socket); });
    http_ = std::move(http);
    return true;
}

void FamilyServerRig::stop()
{
    if (!http_)
        return;
    http_->close();
    http_.reset();
}

std::shared_ptr<DocumentDatabase> FamilyServerRig::store() const
{
    return admin_;
}

Outbox& FamilyServerRig::outbox() const
{
    return backend_->outbox();
}

std::shared_ptr<StorageFolder> FamilyServerRig::storageFolder() const
{
    return backend_->storageFolder();
}

} // namespace zentavo
