#pragma once

#include "foundation/document_map.h"
#include "support/cloud/test_certificate.h"

#include <QTemporaryDir>
#include <QUrl>

#include <memory>

namespace zentavo {

class AppliedWriteIds;
class DocumentDatabase;
class LocalBackend;
class LoopbackHttpServer;
class Outbox;
class SqliteDocumentStore;
class StorageFolder;
class StoreProtocolServer;

// A family's server in process, as `zentavo-backend --serve` runs it: the backend's routes and
// the store protocol over TLS on one loopback port, with a self-signed certificate of its own
// (its names "localhost" and "127.0.0.1"), its store and folder in a temporary folder and its
// background work running. A program started with `url()` as its server is its client.
//
// stop() stops listening (connections already made stay); start() again listens on the same
// port, with another certificate when one was given, over the same folder.
class FamilyServerRig {
public:
    // `settings`: the settings map the programs run on (their backend's addresses move to the
    // server's).
    explicit FamilyServerRig(DocumentMap settings);
    ~FamilyServerRig();
    FamilyServerRig(const FamilyServerRig&) = delete;
    FamilyServerRig& operator=(const FamilyServerRig&) = delete;

    bool start();
    void stop();
    // Serves with this certificate from the next start on.
    void useCertificate(TestCertificate certificate) { certificate_ = std::move(certificate); }

    QUrl url() const;
    const TestCertificate& certificate() const { return certificate_; }
    std::shared_ptr<DocumentDatabase> store() const;
    Outbox& outbox() const;
    // The server's stored files (its folder's "backend/storage").
    std::shared_ptr<StorageFolder> storageFolder() const;

    static TestCertificate makeCertificate();

private:
    DocumentMap settings_;
    TestCertificate certificate_;
    QTemporaryDir folder_;
    quint16 port_ = 0;
    std::unique_ptr<LocalBackend> backend_;
    std::shared_ptr<SqliteDocumentStore> engine_;
    std::shared_ptr<DocumentDatabase> admin_;
    std::unique_ptr<StoreProtocolServer> storeServer_;
    std::unique_ptr<LoopbackHttpServer> http_;
};

} // namespace zentavo
