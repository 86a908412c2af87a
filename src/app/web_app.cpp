/*
 * Assembles the web program's window and ties its lifetime to the shared navigation and sign-out
 * services. The constructor makes the store and the router, then build() puts a fresh navigator
 * inside a banner and pushes the first route. A language change runs build() again while the store
 * and the router stay. fromServices() also binds sign-out and adds the address line. The
 * destructor withdraws the bindings before the objects they point to go, so the holder and the
 * services must outlive the window.
 */
#include "app/web_app.h"

#include "app/desktop_shell.h"
#include "app/service_registry.h"
#include "app/web_address_line.h"
#include "app/web_page_makers.h"
#include "cloud/document_database.h"
#include "cloud/firebase_auth.h"
#include "cloud/firebase_auth_provider.h"
#include "cloud/firestore_provider.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/enum_traits.h"
#include "foundation/lang_enum.h"
#include "foundation/language_state.h"
#include "foundation/log_service.h"
#include "hub/global_data_holder.h"
#include "services/account_service.h"
#include "services/auth_service.h"
#include "widgets/layout/in_app_browser_banner.h"
#include "widgets/navigation/navigation_service.h"
#include "widgets/navigation/navigator.h"
#include "widgets/pin/pin_services.h"
#include "widgets/theme/theme.h"
#include "widgets/tour/guide_data_holder.h"

#include <QVBoxLayout>

namespace zentavo {

// Each member of the dependencies is moved out separately, and the holder is a reference, so using
// it for both the store and the router is fine. The store exists before build() runs and so
// already follows the page stream when the first route is pushed.
WebApp::WebApp(Dependencies dependencies, QWidget* parent)
    : QWidget(parent)
    , globalDataHolder_(dependencies.globalDataHolder)
    , viewKey_(std::move(dependencies.viewKey))
    , store_(std::make_unique<WebAppStore>(dependencies.globalDataHolder, std::move(dependencies.auth)))
    , router_(std::make_unique<WebRouter>(dependencies.globalDataHolder, std::move(dependencies.pages),
          std::move(dependencies.signedIn), dependencies.log))
{
    setWindowTitle(titleFor(AppSharedPreferences::buildType()));
    const Theme theme = baseTheme();
    setPalette(theme.palette());
    setFont(theme.font(Theme::TextRole::bodyMedium));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    build();
    // A new listener hears the current language at once; only a change rebuilds.
    // The change is told from inside the pages (the language selector): they are taken down
    // after the current turn, never under the code that is telling it.
    LanguageState::selectedLangStreamController().listen(this, [this](const std::optional<LangEnum>&) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The key is compared when the queued call runs, not when the change is told. Two
                // changes in one turn queue two calls: the first builds for the latest language,
                // the second finds the keys equal and does nothing.
                if (appKey() != builtKey_)
                    build();
            },
            Qt::QueuedConnection);
    });
}

std::unique_ptr<WebApp> WebApp::fromServices(ServiceRegistry& services, std::optional<QString> viewKey)
{
    // The lambdas below hold shared ownership of the authentication and the database, whereas the
    // sign-in service is a plain pointer into the registry.
    const std::shared_ptr<FirebaseAuth> auth = services.get<FirebaseAuthProvider>().auth();
    const std::shared_ptr<DocumentDatabase> database = services.get<FirestoreProvider>().firestore();
    AuthService* authService = &services.get<AuthService>();
    WebAppStore::Auth storeAuth {
        [auth] { return auth->userChanges(); },
        [authService](
            AuthUser user) { return authService->handleUser(std::optional<AuthUser>(std::move(user))); },
    };
    auto app = std::make_unique<WebApp>(Dependencies {
        services.get<GlobalDataHolder>(),
        std::move(storeAuth),
        [database] { return database->principal(); },
        services.get<LogService>(),
        webPageMakers(services),
        std::move(viewKey),
    });
    app->bindSignOut(services);
    // The plain pointer stays valid when the unique_ptr is returned, because the window itself
    // does not move. The line asks it for the navigator at each opening and so gets the one built
    // last.
    WebApp* root = app.get();
    app->showAddressLine(new WebAddressLine(
        [root] { return root->navigator(); }, *authService, services.get<GlobalDataHolder>()));
    return app;
}

void WebApp::bindSignOut(ServiceRegistry& services)
{
    // The sign-out sequences get only a plain pointer to this shell; the window owns it, and the
    // destructor has to unbind it.
    shell_ = std::make_unique<DesktopShell>(
        NavigationService::instance(), services.get<GuideDataHolder>(), services.get<PinServices>());
    SignOutSequences& signOut = globalDataHolder_.signOutSequences();
    signOut.bindShell(shell_.get());
    const std::shared_ptr<FirebaseAuth> auth = services.get<FirebaseAuthProvider>().auth();
    signOut.bindAuthSignOut([auth]() { return auth->signOut(); });
    AccountService& accounts = services.get<AccountService>();
    signOut.bindAccountReader(
        [&accounts](QString accountId) { return accounts.accountFuture(std::move(accountId)); });
}

void WebApp::showAddressLine(QWidget* line)
{
    // The constructor installs a QVBoxLayout, which makes the cast valid. Index 0 keeps the line
    // on top, since build() appends each new banner at the end; the layout makes the window the
    // line's parent.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, line);
}

WebApp::~WebApp()
{
    if (shell_) {
        SignOutSequences& signOut = globalDataHolder_.signOutSequences();
        // Another root may have bound its own shell since; only this window's shell is taken away.
        if (signOut.shell() == shell_.get())
            signOut.bindShell(nullptr);
        signOut.bindAuthSignOut({});
        signOut.bindAccountReader({});
    }
    // The same care for navigation: it is unmounted only while it still points at this navigator,
    // and before the pages are deleted.
    if (NavigationService::instance().context() == navigator_)
        NavigationService::instance().mount(nullptr, {});
    // The pages read the services their makers keep in the router: they go first, not after the
    // router as the window's children would.
    delete banner_;
    banner_ = nullptr;
    navigator_ = nullptr;
    // Ends the store's subscriptions while the other members still exist; the store's own
    // destructor then finds it disposed.
    store_->dispose();
}

QString WebApp::appKey() const
{
    // A language code "de" without a view key gives "MaterialWebApp_de_null".
    return QStringLiteral("MaterialWebApp_") + code(LanguageState::selectedAppLocale()) + QLatin1Char('_')
        + viewKey_.value_or(QStringLiteral("null"));
}

void WebApp::build()
{
    builtKey_ = appKey();
    // The selected language's faces (the theme's), also where a page sets no font.
    setFont(baseTheme().font(Theme::TextRole::bodyMedium));
    // Empty on the first build. Later the old banner is hidden at once, so two are not seen
    // together, and deleted only when control is back in the event loop.
    if (banner_) {
        layout()->removeWidget(banner_);
        banner_->hide();
        banner_->deleteLater();
    }
    WebRouter* router = router_.get();
    navigator_
        = new Navigator([router](const RouteSettings& settings) { return router->generateRoute(settings); });
    banner_ = new InAppBrowserBanner(navigator_, this);
    layout()->addWidget(banner_);
    GlobalDataHolder* holder = &globalDataHolder_;
    // Mounted before the first push, so a page made for that route already finds the new navigator
    // and the holder through the navigation service.
    NavigationService::instance().mount(navigator_, [holder] { return holder; });
    navigator_->pushNamed(WebRouter::initialRoute);
}

QString WebApp::titleFor(const QString& buildType)
{
    // The development prefix is the fallback, so an unknown or empty build type is never titled
    // like production.
    QString prefix = QStringLiteral("DEV: ");
    if (buildType == QStringLiteral("stage"))
        prefix = QStringLiteral("STAGE: ");
    else if (buildType == QStringLiteral("prod"))
        prefix.clear();
    return prefix + QStringLiteral("Zentavo");
}

QList<QLocale> WebApp::supportedLocales()
{
    QList<QLocale> locales;
    // Taken from the enum, so a language added there appears here without a change.
    for (LangEnum language : enumValues<LangEnum>())
        locales.append(QLocale(code(language)));
    return locales;
}

} // namespace zentavo

#include "moc_web_app.cpp"
