#pragma once

#include "backend/action_code_registry.h"
#include "backend/auth_route.h"
#include "backend/backend_authority.h"
#include "backend/function_dispatcher.h"
#include "backend/identity_registry.h"
#include "backend/outbox.h"
#include "backend/site_route.h"
#include "backend/storage_download_route.h"
#include "backend/storage_object_route.h"
#include "backend/token_service.h"
#include "foundation/outcome.h"

#include <QUrl>

#include <memory>

namespace zentavo {

class BackgroundWorker;
class DocumentDatabase;
class WebLinkBase;

// The local backend in one folder: its secret, identities, action codes, the mail
// outbox and the function handlers that need no records.
class LocalBackend {
public:
    struct Settings {
        // Holds secret.key, identities.json, action_codes.json and outbox/.
        QString dataFolder;
        QUrl functionsBase;
        // The web application's base, where mailed links lead.
        QUrl webBase;
        // The authentication endpoint (auth_operation).
        QUrl authEndpoint;
        // Where download addresses point; the loopback server serves them.
        QUrl storageEndpoint;
        StorageBuckets buckets;
        // "resetAutomation" works only when this is set (setting "backendAutomationReset").
        bool automationReset = false;
        // Several programs' backends share dataFolder (one family on this machine): the
        // background worker watches it (see BackgroundWorker::Context::sharedFolder).
        bool shared = false;
    };

    [[nodiscard]] static Outcome<std::unique_ptr<LocalBackend>> open(Settings settings);
    ~LocalBackend();

    // Gives the backend its own admin handle on the program's store, adds the
    // functions that read or write records and makes the background worker (not
    // started). Once.
    void attachStore(std::shared_ptr<DocumentDatabase> admin);
    const std::shared_ptr<DocumentDatabase>& store() const { return m_store; }
    // None before attachStore.
    BackgroundWorker* worker() const { return m_worker.get(); }

    const Settings& settings() const { return m_settings; }
    FunctionDispatcher& dispatcher() { return m_dispatcher; }
    BackendAuthority& authority() { return *m_authority; }
    IdentityRegistry& identities() { return *m_identities; }
    ActionCodeRegistry& actionCodes() { return *m_codes; }
    Outbox& outbox() { return *m_outbox; }
    TokenService& tokens() { return *m_tokens; }
    // Where the mailed links lead; told the port the loopback server really took.
    WebLinkBase& webLinks() { return *m_webLinks; }
    // The objects of every bucket ("storage" inside dataFolder), shared by the
    // program's storage client and the download route.
    const std::shared_ptr<StorageFolder>& storageFolder() const { return m_storageFolder; }

    // The loopback server's handler: function requests go to the dispatcher,
    // authentication to the auth route, a signed-in caller's storage requests (uploads,
    // listings, metadata, deletions, downloads by its rules) to the object route, storage
    // download addresses to the download route, anything else is not found.
    [[nodiscard]] QCoro::Task<HttpReply> serve(HttpRequest request);
    // True for the addresses serve() answers: functions, authentication and storage
    // downloads (compared by path only).
    bool handles(const QUrl& url) const;

private:
    explicit LocalBackend(Settings settings);

    Settings m_settings;
    std::shared_ptr<TokenService> m_tokens;
    std::shared_ptr<WebLinkBase> m_webLinks;
    std::shared_ptr<IdentityRegistry> m_identities;
    std::unique_ptr<ActionCodeRegistry> m_codes;
    std::shared_ptr<Outbox> m_outbox;
    std::unique_ptr<BackendAuthority> m_authority;
    std::shared_ptr<StorageFolder> m_storageFolder;
    std::unique_ptr<StorageDownloadRoute> m_storageRoute;
    std::unique_ptr<StorageObjectRoute> m_objectRoute;
    std::unique_ptr<AuthRoute> m_authRoute;
    std::unique_ptr<SiteRoute> m_siteRoute;
    std::shared_ptr<DocumentDatabase> m_store;
    FunctionDispatcher m_dispatcher;
    // Last: it holds references to the members above.
    std::unique_ptr<BackgroundWorker> m_worker;
};

} // namespace zentavo
