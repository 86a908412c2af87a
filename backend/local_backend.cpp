#include "backend/local_backend.h"

#include "backend/app_time_function_handler.h"
#include "backend/automation_reset_function_handler.h"
#include "backend/backend_secret.h"
#include "backend/background_worker.h"
#include "backend/device_function_handlers.h"
#include "backend/email_action_function_handler.h"
#include "backend/mail_function_handlers.h"
#include "backend/onboarding_function_handler.h"
#include "backend/pin_code_function_handler.h"
#include "backend/private_file.h"
#include "backend/token_function_handlers.h"
#include "backend/user_function_handlers.h"
#include "backend/web_link_base.h"
#include "cloud/storage_folder.h"
#include "foundation/exception.h"

#include <QDir>

namespace zentavo {

LocalBackend::LocalBackend(Settings settings)
    : m_settings(std::move(settings))
{
}

LocalBackend::~LocalBackend() = default;

Outcome<std::unique_ptr<LocalBackend>> LocalBackend::open(Settings settings)
{
    if (auto made = PrivateFile::makeFolder(settings.dataFolder); !made.ok()) {
        return made.error();
    }
    const QDir folder(settings.dataFolder);
    auto secret = BackendSecret::loadOrCreate(folder.filePath(QStringLiteral("secret.key")));
    if (!secret.ok()) {
        return secret.error();
    }
    auto key = TokenSigningKey::loadOrCreate(folder.filePath(QStringLiteral("token_key.pem")));
    if (!key.ok()) {
        return key.error();
    }
    std::unique_ptr<LocalBackend> backend(new LocalBackend(std::move(settings)));
    backend->m_tokens = std::make_shared<TokenService>(secret.value(), key.takeValue());
    // In a family folder the program serving the family names its address in the serving file.
    backend->m_webLinks
        = std::make_shared<WebLinkBase>(backend->m_settings.webBase, backend->m_settings.functionsBase,
            backend->m_settings.shared ? folder.filePath(BackgroundWorker::servingFile) : QString());
    try {
        backend->m_identities
            = std::make_shared<IdentityRegistry>(folder.filePath(QStringLiteral("identities.json")));
    } catch (const Exception& e) {
        return Error(QStringLiteral("io"), QStringLiteral("The identities file cannot be read"), e.message());
    }
    backend->m_codes
        = std::make_unique<ActionCodeRegistry>(folder.filePath(QStringLiteral("action_codes.json")));
    backend->m_outbox = std::make_shared<Outbox>(folder.filePath(QStringLiteral("outbox")));
    backend->m_authority = std::make_unique<BackendAuthority>(*backend->m_tokens, *backend->m_identities);
    backend->m_storageFolder = std::make_shared<StorageFolder>(folder.filePath(QStringLiteral("storage")));
    backend->m_authRoute = std::make_unique<AuthRoute>(
        AuthRoute::Context { *backend->m_authority, *backend->m_identities, *backend->m_codes },
        backend->m_settings.authEndpoint);
    backend->m_storageRoute = std::make_unique<StorageDownloadRoute>(
        backend->m_storageFolder, backend->m_settings.buckets, backend->m_settings.storageEndpoint);
    backend->m_objectRoute = std::make_unique<StorageObjectRoute>(backend->m_storageFolder,
        backend->m_settings.buckets, *backend->m_tokens, backend->m_settings.storageEndpoint);
    backend->m_siteRoute = std::make_unique<SiteRoute>(backend->m_settings.functionsBase);

    TokenFunctionHandlers::registerWith(backend->m_dispatcher, *backend->m_authority);
    MailFunctionHandlers::registerWith(backend->m_dispatcher,
        MailFunctionHandlers::Context {
            *backend->m_identities, *backend->m_codes, *backend->m_outbox, backend->m_webLinks });
    AppTimeFunctionHandler::registerWith(backend->m_dispatcher);
    return backend;
}

void LocalBackend::attachStore(std::shared_ptr<DocumentDatabase> admin)
{
    if (m_store || !admin) {
        return;
    }
    m_store = std::move(admin);
    PinCodeFunctionHandler::registerWith(m_dispatcher,
        PinCodeFunctionHandler::Context { m_store, *m_outbox,
            QDir(m_settings.dataFolder).filePath(QStringLiteral("pin_code_mails.json")) });
    DeviceFunctionHandlers::registerWith(
        m_dispatcher, DeviceFunctionHandlers::Context { m_store, m_webLinks, *m_authority });
    UserFunctionHandlers::registerWith(
        m_dispatcher, UserFunctionHandlers::Context { m_store, *m_authority, *m_identities });
    OnboardingFunctionHandler::registerWith(
        m_dispatcher, OnboardingFunctionHandler::Context { m_store, *m_authority });
    EmailActionFunctionHandler::registerWith(
        m_dispatcher, EmailActionFunctionHandler::Context { m_store, *m_tokens });
    AutomationResetFunctionHandler::registerWith(
        m_dispatcher, AutomationResetFunctionHandler::Context { m_store, m_settings.automationReset });
    m_worker = std::make_unique<BackgroundWorker>(BackgroundWorker::Context { m_store, m_identities, m_outbox,
        m_tokens, m_webLinks, m_settings.shared ? m_settings.dataFolder : QString() });
}

bool LocalBackend::handles(const QUrl& url) const
{
    return FunctionDispatcher::functionName(m_settings.functionsBase, url).has_value()
        || m_authRoute->handles(url) || m_storageRoute->handles(url) || m_siteRoute->handles(url);
}

QCoro::Task<HttpReply> LocalBackend::serve(HttpRequest request)
{
    if (const auto name = FunctionDispatcher::functionName(m_settings.functionsBase, request.url)) {
        co_return co_await m_dispatcher.dispatch(*name, std::move(request));
    }
    if (m_authRoute->handles(request.url)) {
        co_return co_await m_authRoute->serve(std::move(request));
    }
    if (m_objectRoute->takes(request)) {
        co_return m_objectRoute->serve(request);
    }
    if (m_storageRoute->handles(request.url)) {
        co_return m_storageRoute->serve(request);
    }
    if (m_siteRoute->handles(request.url)) {
        co_return m_siteRoute->serve(request);
    }
    co_return FunctionCall::reply(404, "Not found");
}

} // namespace zentavo
