/*
 * Wires the session engine and the process supervision to the rig's fake host and hands them to
 * the services of the main screen and the shell, with recording widgets in place of the real
 * pages. Construction goes from the notifications to the blocker to the engine, because each is
 * passed to the next. A test selects the family, waits until the hub holds it, moves the fake
 * clock and then checks the host calls, the pages made and the views shown.
 */
#include "support/ui/main_screen_rig.h"

#include "foundation/log_service.h"
#include "hub/desktop_service.h"
#include "hub/global_data_holder.h"
#include "hub/hub_streams.h"
#include "hub/local_notification_service.h"
#include "hub/selected_dependencies_service.h"
#include "hub/tracking_service.h"
#include "hub/windows_apps_blocker_service.h"
#include "services/device_service.h"
#include "services/user_service.h"
#include "support/services/fake_connectivity.h"
#include "support/widgets/pin_services_rig.h"

namespace zentavo {

MainScreenRig::MainScreenRig()
    : ScreenRig()
    , online(std::make_unique<FakeConnectivity>())
    , lifecycle(LogService::instance())
    , applications(pins.hub.provider, LogService::instance())
{
    LogService& log = LogService::instance();
    notifications = std::make_unique<LocalNotificationService>(log, pins.time(), host);
    SelectedDependenciesService& hub = *pins.hub.hub;
    blocker = std::make_unique<WindowsAppsBlockerService>(desktop->desktopNativeBridge(), log, *notifications,
        applications, *devices, nullptr, pins.holder(), hub.streams(), QStringList { "zentavo" });
    // The engine gets a plain pointer to the blocker, so the blocker has to be made before it and
    // outlive it.
    engine = std::make_unique<TrackingService>(*notifications, log, pins.holder(), *pins.hub.actions,
        *pins.hub.sessions, hub, pins.time(), *pins.hub.modeRules, online, screenLock, lifecycle,
        pins.preferences(), timeBar, blocker.get());
    // Works in two steps: the outer call fixes the page's name, and the returned function runs
    // each time a page is asked for. For the avatar "p1" the parent's function records
    // "DashboardScreenNew p1". It captures the rig, so it must not be called after the rig is
    // gone.
    const auto named = [this](const QString& screen) {
        return [this, screen](const QString& avatarId) {
            madePages.append(screen + QLatin1Char(' ') + avatarId);
            auto page = std::make_unique<QWidget>();
            page->setObjectName(screen);
            page->setProperty("avatarId", avatarId);
            return page;
        };
    };
    // The engine, blocker and desktop are lent as plain pointers; the first two are valid until
    // the destructor resets them.
    services = std::make_unique<MainScreenServices>(MainScreenServices {
        .hub = hub,
        .tracking = engine.get(),
        .appsBlocker = blocker.get(),
        .desktop = desktop.get(),
        .parentDashboard = named(QStringLiteral("DashboardScreenNew")),
        .childDashboard = named(QStringLiteral("MobileChildStyleDashboard")),
    });
    // No versions page answers here: the update notice shows its label.
    pins.hub.http.reply("GET", QUrl(QStringLiteral("https://site.test/versions/")), 404);
    updateNotice = std::make_unique<UpdateNoticeServices>(UpdateNoticeServices {
        .http = pins.hub.http,
        .preferences = pins.preferences(),
        .log = log,
        .urls = pins.urls,
        .native = &pins.hub.native,
        .site = QUrl(QStringLiteral("https://site.test/")),
    });
    shell = std::make_unique<ShellServices>(ShellServices {
        .holder = pins.holder(),
        .hub = hub,
        .users = *pins.hub.users,
        .preferences = pins.preferences(),
        .log = log,
        .updateNotice = *updateNotice,
        .view =
            [this](const QString& screen, const DocumentMap& arguments, bool dialog) {
                views.append(ShownView { screen, arguments, dialog });
                // An empty widget has no size of its own, so the minimum keeps a layout from
                // shrinking it to nothing.
                auto view = std::make_unique<QWidget>();
                view->setObjectName(screen);
                view->setMinimumSize(40, 40);
                return view;
            },
        .tracking = engine.get(),
        .native = &pins.hub.native,
    });
}

void MainScreenRig::selectParentOnPc(bool withDevice)
{
    // The family is written before its ids are published, so the documents are there when the hub
    // turns to them. Nothing here checks that the hub has followed; familyReady() tells that.
    pins.putFamily();
    GlobalDataHolder& ids = pins.holder();
    ids.publishAccountId(PinFamily::account);
    ids.userId().add(PinFamily::parentUser);
    ids.avatarId().add(PinFamily::parent);
    ids.profileId().add(PinFamily::mode);
    if (withDevice)
        ids.publishDeviceId(PinFamily::pc);
}

bool MainScreenRig::familyReady() const
{
    const HubStreams& s = pins.hub.hub->streams();
    // The device is left out of the check, so it can also come true after selectParentOnPc(false).
    return s.selectedAccount.currentValue() && s.listOfAvatars.currentValue() && s.selectedUser.currentValue()
        && s.selectedProfile.currentValue();
}

QList<MainScreenRig::ShownView> MainScreenRig::shown(const QString& screen) const
{
    // Returns copies, so a result taken earlier does not grow when more views are shown. A name
    // that was not shown gives an empty list.
    QList<ShownView> found;
    for (const ShownView& view : views) {
        if (view.screen == screen)
            found.append(view);
    }
    return found;
}

MainScreenRig::~MainScreenRig()
{
    // Host answers still on their way end the passes that asked for them while the
    // supervision exists (it lives as long as the program there).
    testing::WidgetTestWindow::settle();
    // The engine goes first, as it must not be left with a pointer to a blocker that is gone.
    engine.reset();
    blocker.reset();
}

int MainScreenRig::hostCalls(const QString& method) const
{
    // Repeated calls count one by one, and a method that was not called gives 0.
    return int(host.methods().count(method));
}

void MainScreenRig::advance(qint64 ms)
{
    // The clock moves before the store delivers, so whatever the delivery sets off already sees
    // the new time.
    pins.clock().advance(ms);
    pins.hub.pump();
}

} // namespace zentavo
