#include "ui/settings_redirect/redirect_to_settings_notifications.h"

#include "foundation/app_shared_preferences.h"
#include "foundation/log_service.h"
#include "hub/global_data_holder.h"
#include "model/user.h"
#include "ui/settings_redirect/settings_redirect_services.h"
#include "widgets/navigation/desktop_router.h"
#include "widgets/navigation/navigation_service.h"
#include "widgets/navigation/navigator.h"
#include "widgets/navigation/web_router.h"
#include "widgets/waiting/waiting_screen.h"

#include <QVBoxLayout>

namespace zentavo {

RedirectToSettingsNotifications::RedirectToSettingsNotifications(
    const SettingsRedirectServices& services, QWidget* parent)
    : BaseState(&services.holder, parent)
    , services_(services)
{
    setObjectName(QStringLiteral("RedirectToSettingsNotifications"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new WaitingScreen(
        QStringLiteral("RedirectToSettingsNotifications"), {}, DesktopBackgroundType::TRANSPARENT));
}

QCoro::Task<void> RedirectToSettingsNotifications::postInit()
{
    // The page may start while its navigator is still pushing it: it moves on once that push
    // has ended.
    QMetaObject::invokeMethod(
        this, [this] { forward(); }, Qt::QueuedConnection);
    co_return;
}

void RedirectToSettingsNotifications::forward()
{
    if (!isMounted())
        return;
    NavigationService& navigation = NavigationService::instance();
    const std::optional<User>& user = services_.holder.loggedUser().currentValue();
    if (!user) {
        // The web splash finds the stored route after sign-in and comes back here once.
        services_.preferences.setPostLoginRoute(WebRouter::openSettingsNotificationsRoute);
        navigation.replaceTo(WebRouter::initialRoute);
        return;
    }
    const QStringList avatars = user->fields().avatarsMap.keys();
    const std::optional<QString> avatarId
        = avatars.isEmpty() ? std::nullopt : std::optional<QString>(avatars.first());
    if (!accountId() || !avatarId) {
        services_.log.warnN(missingIdsWarning);
        return;
    }
    // The web router reads the child from the address.
    const QString route = DesktopRouter::avatarDetailsRoute + QStringLiteral("?") + WebRouter::avatarKey
        + QStringLiteral("=") + *avatarId;
    Navigator* navigator = navigation.context();
    if (!navigator)
        return;
    const QList<RouteSettings> stack = navigator->routeStack();
    if (!stack.isEmpty() && stack.last().name == route)
        return;
    const bool onTop = Navigator::of(this) == navigator && navigator->currentPage()
        && (navigator->currentPage() == this || navigator->currentPage()->isAncestorOf(this));
    if (!onTop) {
        navigator->pushNamed(route);
        return;
    }
    // The details of this parent already lie under this page: back to them, no second copy.
    if (stack.size() >= 2 && stack.at(stack.size() - 2).name == route) {
        navigator->pop();
        return;
    }
    // In place of this page, so that going back does not forward again.
    navigator->pushReplacementNamed(route);
}

} // namespace zentavo

#include "moc_redirect_to_settings_notifications.cpp"
