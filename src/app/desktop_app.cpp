#include "app/desktop_app.h"

#include "app/desktop_app_store.h"
#include "app/desktop_page_makers.h"
#include "app/desktop_shell.h"
#include "app/heap_trimmer.h"
#include "app/service_registry.h"
#include "cloud/firebase_auth.h"
#include "cloud/firebase_auth_provider.h"
#include "foundation/language_state.h"
#include "foundation/log_service.h"
#include "hub/desktop_service.h"
#include "hub/global_data_holder.h"
#include "hub/hub_permission_sign_out_hook.h"
#include "hub/selected_dependencies_service.h"
#include "hub/tracking_service.h"
#include "model/device.h"
#include "services/account_service.h"
#include "services/auth_service.h"
#include "services/desktop_crisp_bridge.h"
#include "services/notification_service.h"
#include "services/online_status_service.h"
#include "ui/auth/auth_services.h"
#include "widgets/dialogs/quit_shortcut_dialog.h"
#include "widgets/dialogs/unlock_pin_dialog.h"
#include "widgets/navigation/desktop_pages.h"
#include "widgets/navigation/desktop_router.h"
#include "widgets/navigation/navigation_service.h"
#include "widgets/navigation/navigator.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/pin/pin_services.h"
#include "widgets/theme/theme.h"
#include "widgets/tour/guide_data_holder.h"

#include <QApplication>
#include <QVBoxLayout>

namespace zentavo {

DesktopApp::DesktopApp(ServiceRegistry& services, QWidget* parent)
    : DesktopApp(services, desktopPageMakers(services), parent)
{
}

DesktopApp::DesktopApp(ServiceRegistry& services, DesktopPages pages, QWidget* parent)
    : QWidget(parent)
    , services_(services)
{
    setObjectName(QStringLiteral("DesktopApp"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    GlobalDataHolder& holder = services_.get<GlobalDataHolder>();
    router_ = std::make_unique<DesktopRouter>(holder, std::move(pages));
    shell_ = std::make_unique<DesktopShell>(
        services_.get<NavigationService>(), services_.get<GuideDataHolder>(), services_.get<PinServices>());
    bindLateSeams();

    SelectedDependenciesService& hub = services_.get<SelectedDependenciesService>();
    AuthService& auth = services_.get<AuthService>();
    NotificationService& notifications = services_.get<NotificationService>();
    DesktopService& desktop = services_.get<DesktopService>();
    store_ = std::make_unique<DesktopAppStore>(DesktopAppStore::Dependencies {
        .authUsers = services_.get<FirebaseAuthProvider>().auth()->userChanges(),
        .handleUser = [&auth](AuthUser user) -> QCoro::Task<void> {
            AuthService& service = auth;
            std::optional<AuthUser> signedIn = std::move(user);
            const std::optional<AuthUser> handled = co_await service.handleUser(std::move(signedIn));
            Q_UNUSED(handled);
        },
        .notifyParents
        = [&notifications](std::optional<QString> deviceId, QString message) -> QCoro::Task<void> {
            NotificationService& service = notifications;
            const std::optional<QString> device = std::move(deviceId);
            const QString text = std::move(message);
            const Outcome<void> sent = co_await service.sendNotification(device, text);
            Q_UNUSED(sent); // the service logs a failure
        },
        .holder = holder,
        .networkStatus = services_.get<OnlineStatusService>().networkStatus(),
        .desktop = desktop,
        .session = services_.get<TrackingService>(),
        .stopHubTimers =
            [&hub] {
                hub.stopUpdateAvatarTimezone();
                hub.stopUpdateDay();
            },
        .startHubTimers =
            [&hub] {
                hub.startUpdateTimezoneTimer();
                hub.startUpdateDay();
            },
        .selectedDevice = [&hub] { return hub.streams().selectedDevice.currentValue(); },
        .selectedAvatar = [&hub] { return hub.streams().selectedAvatar.currentValue(); },
        .log = services_.get<LogService>(),
    });
    if (auto* auth = services_.find<AuthServices>()) {
        const QPointer<DesktopAppStore> store = store_.get();
        auth->subscribeAuthStateChanges = [store] {
            if (store)
                store->subscribeAuthStateChanges();
        };
    }
    connect(store_.get(), &DesktopAppStore::showQuitPinDialogChanged, this, [this](bool show) {
        if (show)
            openPinDialog();
    });
    quitShortcut_ = desktop.nativeEvents().listen([this](const QString& event) {
        if (event == QLatin1String("quitShortcut"))
            openQuitCodeDialog();
    });
    languageListener_
        = LanguageState::selectedLangStreamController().listen([this](const std::optional<LangEnum>&) {
              // A language written in another script may be drawn in another face (the theme's
              // faces), also where a screen sets no font.
              if (qobject_cast<QApplication*>(QCoreApplication::instance()))
                  QApplication::setFont(baseTheme().font(Theme::TextRole::bodyMedium));
              rebuildShellLater();
          });
    if (!navigator_)
        buildShell();
}

DesktopApp::~DesktopApp()
{
    // The pages read the services their makers keep in the router: they go first, not after the
    // router as the window's children would.
    delete navigator_.data();
    if (languageListener_)
        LanguageState::selectedLangStreamController().removeListener(*languageListener_);
    quitShortcut_.cancel();
    GlobalDataHolder& holder = services_.get<GlobalDataHolder>();
    holder.signOutSequences().bindShell(nullptr);
    holder.signOutSequences().bindSessionControl(nullptr);
    holder.signOutSequences().bindNativeMethods(nullptr);
    services_.get<LogService>().setPermissionSignOutHook(nullptr);
    store_.reset();
}

void DesktopApp::bindLateSeams()
{
    GlobalDataHolder& holder = services_.get<GlobalDataHolder>();
    SignOutSequences& signOut = holder.signOutSequences();
    signOut.bindShell(shell_.get());
    signOut.bindSessionControl(&services_.get<TrackingService>());
    signOut.bindNativeMethods(&services_.get<DesktopService>().desktopNativeBridge());
    std::shared_ptr<FirebaseAuth> auth = services_.get<FirebaseAuthProvider>().auth();
    signOut.bindAuthSignOut([auth]() { return auth->signOut(); });
    signOut.bindSignInCheck([auth]() -> QCoro::Task<void> {
        // A refused renewal tells the sign-in service's refusal listeners on its own.
        const std::shared_ptr<FirebaseAuth> held = auth;
        const Outcome<IdTokenResult> renewed = co_await held->getIdTokenResult(true);
        Q_UNUSED(renewed);
    });
    AccountService& accounts = services_.get<AccountService>();
    signOut.bindAccountReader(
        [&accounts](QString accountId) { return accounts.accountFuture(std::move(accountId)); });
    signOut.bindChatReset([] { DesktopCrispBridge::resetChat(); });
    services_.get<LogService>().setPermissionSignOutHook(std::make_shared<HubPermissionSignOutHook>(holder));
}

void DesktopApp::rebuildShellLater()
{
    // The change is told from inside the pages (the language selector, its menu): they are
    // taken down after the current turn, never under the code that is telling it.
    if (rebuildPending_)
        return;
    rebuildPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            rebuildPending_ = false;
            if (!navigator_ || LanguageState::selectedLangStreamController().currentValue() != shellLanguage_)
                buildShell();
        },
        Qt::QueuedConnection);
}

void DesktopApp::buildShell()
{
    // A new navigator from the first route: the pages of the old language go with the old one,
    // once nothing of theirs runs.
    if (Navigator* old = navigator_.data()) {
        layout()->removeWidget(old);
        old->hide();
        old->deleteLater();
        navigator_ = nullptr;
    }
    shellLanguage_ = LanguageState::selectedLangStreamController().currentValue();
    auto* navigator = new Navigator(
        [this](const RouteSettings& settings) { return router_->generateRoute(settings); }, this);
    navigator->setObjectName(QStringLiteral("MaterialDesktopApp_")
        + (shellLanguage_ ? code(*shellLanguage_) : QStringLiteral("en")));
    layout()->addWidget(navigator);
    navigator_ = navigator;
    // The closed screens' memory goes back to the system once a change of route has settled.
    auto* trimmer = new HeapTrimmer(navigator);
    connect(navigator, &Navigator::routeChanged, trimmer, &HeapTrimmer::routeChanged);
    ServiceRegistry* services = &services_;
    NavigationService::instance().mount(navigator, [services] { return &services->get<GlobalDataHolder>(); });
    navigator->pushNamed(DesktopRouter::splashRoute);
    ++shellBuilds_;
    Q_EMIT shellRebuilt();
}

void DesktopApp::openPinDialog()
{
    auto* dialog = new UnlockPinDialog(&services_.get<PinServices>());
    BlurredPopup* popup
        = WidgetExtension::openPopup(navigator_ ? static_cast<QWidget*>(navigator_.data()) : this, dialog);
    const QPointer<DesktopAppStore> store = store_.get();
    connect(popup, &BlurredPopup::closed, this, [store](const std::optional<QVariant>& result) {
        if (store)
            store->pinDialogClosed(result && result->toBool());
    });
}

void DesktopApp::openQuitCodeDialog()
{
    auto* dialog = new QuitShortcutDialog(&services_.get<PinServices>());
    const QPointer<DesktopAppStore> store = store_.get();
    // The dialog stays open: the forced exit ends the program.
    connect(dialog, &QuitShortcutDialog::valid, this, [store] {
        if (store)
            store->forceExit().then([] {});
    });
    WidgetExtension::openPopup(navigator_ ? static_cast<QWidget*>(navigator_.data()) : this, dialog);
}

} // namespace zentavo

#include "moc_desktop_app.cpp"
