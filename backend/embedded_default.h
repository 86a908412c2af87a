#pragma once

#include "cloud/cloud_endpoints.h"
#include "foundation/document_map.h"
#include "foundation/outcome.h"
#include "foundation/stream_subscription.h"

#include <QString>

#include <memory>

namespace zentavo {

class DocumentDatabase;
class FirebaseAuth;
class FirebaseAuthProviderImpl;
class FirebaseStorageProviderImpl;
class FirestoreProviderImpl;
class FunctionClient;
class HttpClient;
class LocalBackend;
class LocalBackendRoute;
class LoopbackHttpServer;
class NetworkHttpClient;
class PublicIpLookup;
class RemoteDocumentStore;
class ServerEndpoint;
class SqliteDocumentStore;

// Everything the program needs of its cloud, made on this machine: the store file,
// the local backend with its own admin handle, the HTTP client that hands the
// backend's addresses to it in process, authentication, file storage, function
// calls, and a loopback server so that a second program (or a browser opening a
// mailed link or a download address) reaches the same backend.
//
// Folder layout: "store.sqlite", "backend/" (secret, identities, codes, outbox,
// storage) and "session.json" (the signed-in user's refresh token).
//
// A client of a family's server keeps the family's documents on the server: the program's store
// is the server's (RemoteDocumentStore, signed in with the signed-in user's ID token, its cache
// in "store-cache/"), its stored files are the server's (StorageServerClient, downloads cached in
// "storage-cache/"), and the local backend opens no store file, does no background work and
// holds no lease; the server does all that.
//
// Several programs of one family on this machine (a child's PC, a second PC, the parent's web
// console, each with its own data folder) share a family folder: its "store.sqlite" and
// "backend/" take the place of the data folder's, and "session.json" stays in each program's
// own folder. Every program answers its own requests with a backend on the shared files (see
// SharedPrivateFile); the one whose worker holds the lease does the background work and serves
// the loopback port, with its address in "backend/serving.json", and the next one takes both
// over when it ends.
class EmbeddedDefault {
public:
    struct Settings {
        QString dataFolder;
        // The settings map (endpoints, "firebase" buckets).
        DocumentMap settings;
        // Serve on loopback: on the port this backend folder was served on before, else the
        // functions' port; when another program holds it, on a free one, which the mailed links
        // then name (WebLinkBase) and the next start takes again.
        bool serveLoopback = true;
        // The family folder shared with other programs; empty: the data folder alone.
        QString familyFolder = {};
        // The family's server this program is a client of; none: the embedded default alone.
        // Sign-in, function calls and the addresses of stored files then go to the server
        // (endpoints() on its address, with its TLS trust), and nothing is served on loopback.
        // The store is the server's, with its cache in the data folder's "store-cache", and so are
        // the stored files (their downloads cached in "storage-cache").
        std::shared_ptr<ServerEndpoint> server = {};
        // The background work waits for resumeWork() (a program's first frame); the lease is
        // taken and the store followed meanwhile.
        bool holdWork = false;
    };

    [[nodiscard]] static Outcome<std::unique_ptr<EmbeddedDefault>> open(Settings settings);
    ~EmbeddedDefault();

    // Publishes now what a first start publishes in the share drive (the shipped texts and
    // manifests): it waits for this call, after the program's first frame, or for the first
    // look into the storage, whichever comes first. Nothing once done.
    void publishDistribution();
    // Lets the background work held back at the open run; nothing when none was held.
    void resumeWork();

    const CloudEndpoints& endpoints() const { return endpoints_; }
    // The family's server given in the settings; none on the embedded default. The store's
    // client takes its storeUrl() and trust().
    const std::shared_ptr<ServerEndpoint>& familyServer() const { return familyServer_; }
    // The program's handle; its principal follows the signed-in user.
    const std::shared_ptr<DocumentDatabase>& database() const { return database_; }
    // The server's store the program's handle reads and writes; none on the embedded default.
    RemoteDocumentStore* remoteStore() const { return remote_.get(); }
    HttpClient& http() const;
    LocalBackend& backend() const { return *backend_; }
    FirestoreProviderImpl& firestore() const { return *firestore_; }
    FirebaseAuthProviderImpl& auth() const { return *auth_; }
    FirebaseStorageProviderImpl& storage() const { return *storage_; }
    FunctionClient& functions() const { return *functions_; }
    PublicIpLookup& publicIp() const { return *publicIp_; }
    // None when no loopback port could be taken (or, in a family folder, while another
    // program serves).
    LoopbackHttpServer* server() const { return server_.get(); }

private:
    EmbeddedDefault() = default;
    // In a family folder: serve while the lease is held, and say so in the serving file.
    void followLease(bool holds);
    void serve();
    // "serving.json" in the backend's folder: this process and the address it serves.
    void writeServingFile();

    // In the order of need: members go in reverse, so the server and the clients go
    // before the backend and the store they use.
    CloudEndpoints endpoints_;
    std::shared_ptr<ServerEndpoint> familyServer_;
    std::shared_ptr<SqliteDocumentStore> store_;
    std::shared_ptr<RemoteDocumentStore> remote_;
    std::shared_ptr<DocumentDatabase> database_;
    std::unique_ptr<LocalBackend> backend_;
    std::unique_ptr<NetworkHttpClient> network_;
    std::unique_ptr<LocalBackendRoute> route_;
    std::shared_ptr<FirebaseAuth> authClient_;
    std::unique_ptr<FirestoreProviderImpl> firestore_;
    std::unique_ptr<FirebaseAuthProviderImpl> auth_;
    std::unique_ptr<FirebaseStorageProviderImpl> storage_;
    std::unique_ptr<FunctionClient> functions_;
    std::unique_ptr<PublicIpLookup> publicIp_;
    std::unique_ptr<LoopbackHttpServer> server_;
    bool serveLoopback_ = true;
    // The serving file while this program serves; empty otherwise.
    QString servingFile_;
    QString backendFolder_;
    // On a family's server: each new ID token of the sign-in goes to the server's store.
    StreamSubscription tokenFollow_;
};

} // namespace zentavo
