#pragma once

#include "app/web_app_store.h"
#include "widgets/navigation/web_pages.h"
#include "widgets/navigation/web_router.h"

#include <QLocale>
#include <QWidget>

#include <memory>
#include <optional>

namespace zentavo {

class DesktopShell;
class GlobalDataHolder;
class InAppBrowserBanner;
class LogService;
class Navigator;
class ServiceRegistry;

// The web build's root: its store, the web route table on a navigator that starts at
// "/splash", the pages inside the in-app-browser banner, the build's title, the base theme.
// A change of the application language rebuilds the navigator from its first route.
class WebApp : public QWidget {
    Q_OBJECT
public:
    struct Dependencies {
        GlobalDataHolder& globalDataHolder;
        WebAppStore::Auth auth;
        WebRouter::SignedInPrincipal signedIn;
        LogService& log;
        WebPages pages;
        // The automation wrapper's key; none in production.
        std::optional<QString> viewKey = std::nullopt;
    };

    explicit WebApp(Dependencies dependencies, QWidget* parent = nullptr);
    // The root over the program's services: the holder, sign-in, the cloud authentication's
    // user changes, the store's principal and the log; the pages of the web routes
    // (webPageMakers), and the sign-out bound to the root's navigator.
    static std::unique_ptr<WebApp> fromServices(
        ServiceRegistry& services, std::optional<QString> viewKey = std::nullopt);
    // Lets the holder's sign-out run in this root: the shell over its navigator, the cloud
    // sign-out and the account read. Unbound when the root goes.
    void bindSignOut(ServiceRegistry& services);
    // Puts the address bar above the pages (the program's own stand-in for the browser's).
    void showAddressLine(QWidget* line);
    ~WebApp() override;

    WebAppStore& store() const { return *store_; }
    WebRouter& router() const { return *router_; }
    Navigator* navigator() const { return navigator_; }
    InAppBrowserBanner* banner() const { return banner_; }
    // "MaterialWebApp_", the selected language's code, "_" and the view key's text: when it
    // changes, the navigator is built anew.
    QString appKey() const;

    // "STAGE: " for a "stage" build, nothing for "prod", "DEV: " otherwise, then "Zentavo".
    static QString titleFor(const QString& buildType);
    // The eight application languages, in order.
    static QList<QLocale> supportedLocales();

private:
    void build();

    GlobalDataHolder& globalDataHolder_;
    std::optional<QString> viewKey_;
    std::unique_ptr<WebAppStore> store_;
    std::unique_ptr<WebRouter> router_;
    InAppBrowserBanner* banner_ = nullptr;
    Navigator* navigator_ = nullptr;
    QString builtKey_;
    std::unique_ptr<DesktopShell> shell_;
};

} // namespace zentavo
