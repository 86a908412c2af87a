#include "app/main_screen_page_makers.h"

#include "app/online_status_banner_source.h"
#include "app/placeholder_page.h"
#include "app/service_registry.h"
#include "cloud/http_client.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "foundation/time_service.h"
#include "foundation/url_opener.h"
#include "hub/desktop_native_methods.h"
#include "hub/desktop_service.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "hub/tracking_service.h"
#include "hub/windows_apps_blocker_service.h"
#include "services/account_service.h"
#include "services/auth_service.h"
#include "services/online_status_service.h"
#include "services/user_service.h"
#include "ui/child_dashboard/child_dashboard_services.h"
#include "ui/child_dashboard/mobile_child_style_dashboard.h"
#include "ui/main/dashboard_screen_new.h"
#include "ui/main/desktop_main_screen.h"
#include "ui/main/desktop_update_available.h"
#include "ui/main/main_screen_services.h"
#include "ui/main/shell_services.h"
#include "ui/main/update_notice_services.h"
#include "ui/web_main/web_main_screen.h"
#include "ui/web_main/web_main_services.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/overlay/blurred_popup.h"

#include <QLayout>
#include <QPushButton>

namespace zentavo {

namespace {

// The plain value of an argument: lists and maps hold plain values in turn (a status list, a
// health filter); a value with no plain form (a timestamp, bytes, a place) is left out.
QVariant mainVariantOf(const DocumentValue& value)
{
    if (value.isText())
        return value.toText();
    if (value.isBool())
        return value.toBool();
    if (value.isInteger())
        return value.toInteger();
    if (value.isDouble())
        return value.toDouble();
    if (value.isList()) {
        QVariantList items;
        for (const DocumentValue& item : value.toList()) {
            const QVariant plain = mainVariantOf(item);
            if (plain.isValid())
                items.append(plain);
        }
        return items;
    }
    if (value.isMap()) {
        QVariantMap entries;
        const DocumentMap map = value.toMap();
        for (const QString& key : map.keys()) {
            const QVariant plain = mainVariantOf(map.value(key));
            if (plain.isValid())
                entries.insert(key, plain);
        }
        return entries;
    }
    return {};
}

// The plain values of a screen's arguments, for the views registered by name.
QVariantMap mainVariantsOf(const DocumentMap& arguments)
{
    QVariantMap variants;
    for (const QString& key : arguments.keys()) {
        const QVariant plain = mainVariantOf(arguments.value(key));
        if (plain.isValid())
            variants.insert(key, plain);
    }
    return variants;
}

QString mainDescribe(const DocumentMap& arguments)
{
    QStringList parts;
    for (const QString& key : arguments.keys())
        parts.append(key + QLatin1Char('=') + arguments.value(key).toString());
    return parts.join(QStringLiteral(", "));
}

std::unique_ptr<QWidget> mainClosablePlaceholder(const QString& screen, const QString& given)
{
    auto page = std::make_unique<PlaceholderPage>(screen, given);
    page->setMinimumSize(420, 240);
    auto* close
        = new QPushButton(LocKey(QStringLiteral("global"), QStringLiteral("close")).text(), page.get());
    close->setObjectName(QStringLiteral("tid_placeholder_close"));
    close->setCursor(Qt::PointingHandCursor);
    QObject::connect(close, &QPushButton::clicked, close, [close] { BlurredPopup::close(close); });
    page->layout()->addWidget(close);
    page->layout()->setAlignment(close, Qt::AlignHCenter);
    return page;
}

} // namespace

ShellServices::View mainShellViews()
{
    return [](const QString& screen, const DocumentMap& arguments, bool dialog) -> std::unique_ptr<QWidget> {
        // A feature's screen the app registered by name (the parent home, the side menu, …).
        if (std::unique_ptr<QWidget> view
            = ScreenOpeners::shared().makeView(screen, mainVariantsOf(arguments)))
            return view;
        if (dialog)
            return mainClosablePlaceholder(screen, mainDescribe(arguments));
        return std::make_unique<PlaceholderPage>(screen, mainDescribe(arguments));
    };
}

namespace {

// The services of the main screen and its shell, kept as long as the pages.
struct MainMadeServices {
    std::unique_ptr<OnlineStatusBannerSource> online;
    std::unique_ptr<UpdateNoticeServices> updateNotice;
    std::unique_ptr<ShellServices> shell;
    std::unique_ptr<ChildDashboardServices> child;
    std::unique_ptr<MainScreenServices> main;
};

void makeMainServices(MainMadeServices& made, ServiceRegistry* registry)
{
    DesktopService* desktop = registry->find<DesktopService>();
    DesktopNativeMethods* native = desktop ? &desktop->desktopNativeBridge() : nullptr;
    made.online = std::make_unique<OnlineStatusBannerSource>(registry->get<OnlineStatusService>());
    made.updateNotice = std::make_unique<UpdateNoticeServices>(UpdateNoticeServices {
        .http = registry->get<HttpClient>(),
        .preferences = registry->get<AppSharedPreferences>(),
        .log = registry->get<LogService>(),
        .urls = registry->get<UrlOpener>(),
        .native = native,
        .site = QUrl(AppSharedPreferences::websiteUrl()),
    });
    made.shell = std::make_unique<ShellServices>(ShellServices {
        .holder = registry->get<GlobalDataHolder>(),
        .hub = registry->get<SelectedDependenciesService>(),
        .users = registry->get<UserService>(),
        .preferences = registry->get<AppSharedPreferences>(),
        .log = registry->get<LogService>(),
        .updateNotice = *made.updateNotice,
        .view = mainShellViews(),
        .online = made.online.get(),
        .tracking = registry->find<TrackingService>(),
        .native = native,
    });
    const ShellServices* shell = made.shell.get();
    // The child's dashboard shows the same offline banner and update notice as the shell.
    made.child = std::make_unique<ChildDashboardServices>(registry->get<ChildDashboardServices>());
    made.child->online = made.online.get();
    made.child->pages.desktopUpdateAvailable
        = [notice = made.updateNotice.get(), holder = &registry->get<GlobalDataHolder>()](
              QWidget* page) -> std::unique_ptr<QWidget> {
        return std::make_unique<DesktopUpdateAvailable>(*notice, holder, page);
    };
    made.main = std::make_unique<MainScreenServices>(MainScreenServices {
        .hub = registry->get<SelectedDependenciesService>(),
        .tracking = registry->find<TrackingService>(),
        .appsBlocker = registry->find<WindowsAppsBlockerService>(),
        .desktop = desktop,
        .parentDashboard = [shell](const QString& avatarId) -> std::unique_ptr<QWidget> {
            return std::make_unique<DashboardScreenNew>(*shell, avatarId);
        },
        .childDashboard = [child = made.child.get()](const QString& avatarId) -> std::unique_ptr<QWidget> {
            return std::make_unique<MobileChildStyleDashboard>(*child, avatarId);
        },
    });
}

} // namespace

DesktopPages::Page desktopMainScreenMaker(ServiceRegistry& services)
{
    // The services are taken on the first main screen, not at start-up: the engine's parts are
    // made when first used.
    auto made = std::make_shared<MainMadeServices>();
    ServiceRegistry* registry = &services;
    return [registry, made]() -> std::unique_ptr<QWidget> {
        if (!made->main)
            makeMainServices(*made, registry);
        return std::make_unique<DesktopMainScreen>(*made->main);
    };
}

WebPages::Page webMainScreenMaker(ServiceRegistry& services)
{
    auto made = std::make_shared<std::unique_ptr<WebMainServices>>();
    ServiceRegistry* registry = &services;
    return [registry, made]() -> std::unique_ptr<QWidget> {
        if (!*made) {
            const ShellServices::View views = mainShellViews();
            *made = std::make_unique<WebMainServices>(WebMainServices {
                .holder = registry->get<GlobalDataHolder>(),
                .hub = registry->get<SelectedDependenciesService>(),
                .view = [views](const QString& screen,
                            const DocumentMap& arguments) { return views(screen, arguments, false); },
            });
        }
        return std::make_unique<WebMainScreen>(**made);
    };
}

} // namespace zentavo
