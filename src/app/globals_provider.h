#pragma once

#include "app/service_registry.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace zentavo {

class DocumentDatabase;
class FirebaseAuthProviderImpl;
class FirebaseStorageProviderImpl;
class FirestoreProviderImpl;
class FunctionClient;
class HttpClient;
class LocalisationServiceNew;
class LogService;
class NativeHost;
class OverlayHost;
class PublicIpLookup;
class ServerEndpoint;

// The root of both programs. It registers every service of the program by type, in an order
// where each row's collaborators come before it, so that a lookup makes what it needs first
// and nothing is made before something asks for it. It then puts the root's child (the
// desktop or web application root) in the main window, whose overlay host keeps toasts above
// every page and popup. On the application's about-to-quit the heartbeat streams are dropped.
//
// The rows are registered in groups, each in a file of its own (platform_rows.cpp, store_rows.cpp,
// hub_rows.cpp, service_rows.cpp, the screens' *_screen_rows.cpp and opener_rows.cpp), in that
// order.
//
// Rows that exist only on the desktop host: the desktop service and the apps blocker (and
// what only they need: the native bridge's methods).
class ToastPresenter;

class GlobalsProvider : public QObject {
    Q_OBJECT

public:
    // The clients of the program's cloud, as start-up opened them.
    struct Cloud {
        std::shared_ptr<DocumentDatabase> database;
        FirestoreProviderImpl& firestore;
        FirebaseAuthProviderImpl& auth;
        FirebaseStorageProviderImpl& storage;
        HttpClient& http;
        FunctionClient& functions;
        PublicIpLookup& publicIp;
        // The family's server the program is a client of; none on the embedded default.
        std::shared_ptr<ServerEndpoint> server = {};
    };

    struct Inputs {
        LocalisationServiceNew& localisation;
        LogService& log;
        Cloud cloud;
        NativeHost& host;
        // Whether this program plays the desktop host (the desktop program); the web build
        // registers neither the desktop service nor the apps blocker.
        bool desktopHost = true;
        // Programs the apps blocker never ends, besides the session's essentials.
        QSet<QString> protectedNames = {};
        // Where downloaded files are kept between runs (cleared with the other caches); none
        // keeps nothing.
        QString cacheFolder = {};
    };

    // The root's child, made once the services are registered; it looks them up by type.
    using Child = std::function<std::unique_ptr<QWidget>(ServiceRegistry& services)>;

    // Registers the services; nothing is made until looked up.
    explicit GlobalsProvider(Inputs inputs);
    ~GlobalsProvider() override;
    GlobalsProvider(const GlobalsProvider&) = delete;
    GlobalsProvider& operator=(const GlobalsProvider&) = delete;

    // Registers the program's services (nothing is made).
    static void registerServices(ServiceRegistry& registry, const Inputs& inputs);

    // Makes the child and puts it in the window (a second call replaces the first child).
    void mount(const Child& child);

    ServiceRegistry& services() { return *registry_; }
    // The main window: the child as its page, the overlay host above it.
    QWidget& window() { return *window_; }
    QWidget* child() const { return child_.data(); }
    OverlayHost& overlay() { return *overlay_; }

private:
    Inputs inputs_;
    std::unique_ptr<ServiceRegistry> registry_;
    std::unique_ptr<QWidget> window_;
    OverlayHost* overlay_ = nullptr;
    // Carries the toasts of the layers below the widget kit into the window.
    std::unique_ptr<ToastPresenter> toasts_;
    QPointer<QWidget> child_;
    QMetaObject::Connection aboutToQuit_;
};

} // namespace zentavo
