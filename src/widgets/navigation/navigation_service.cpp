#include "widgets/navigation/navigation_service.h"

#include "foundation/secure_platform.h"
#include "hub/global_data_holder.h"
#include "widgets/navigation/desktop_router.h"
#include "widgets/navigation/navigator.h"
#include "widgets/navigation/web_router.h"

#include <QUrlQuery>

namespace zentavo {

NavigationService& NavigationService::instance()
{
    static NavigationService* const service = new NavigationService();
    return *service;
}

void NavigationService::mount(Navigator* navigator, HolderLookup globalDataHolder)
{
    navigator_ = navigator;
    holderLookup_ = std::move(globalDataHolder);
}

GlobalDataHolder* NavigationService::globalDataHolder() const
{
    if (!navigator_ || !holderLookup_)
        return nullptr;
    return holderLookup_();
}

std::optional<RouteSettings> NavigationService::getCurrentRouteSettings() const
{
    if (!navigator_)
        return std::nullopt;
    return navigator_->currentRouteSettings();
}

std::optional<QString> NavigationService::getCurrentRoute() const
{
    const std::optional<RouteSettings> settings = getCurrentRouteSettings();
    if (!settings)
        return std::nullopt;
    return settings->name;
}

PageRoute* NavigationService::replaceTo(const QString& routeName)
{
    if (!navigator_)
        return nullptr;
    return navigator_->pushNamedAndRemoveAll(routeName);
}

void NavigationService::navigateToSplash()
{
    if (!navigator_ || !SecurePlatform::isDesktopHost())
        return;
    navigator_->pushNamedAndRemoveAll(DesktopRouter::splashRoute);
}

void NavigationService::navigateToAvatarDetails(const QString& avatarId, bool)
{
    if (!navigator_)
        return;
    if (!SecurePlatform::isDesktopHost()) {
        // The web build opens the child's details by the address a link to them carries.
        QUrlQuery query;
        query.addQueryItem(WebRouter::avatarKey, avatarId);
        const QString address
            = DesktopRouter::avatarDetailsRoute + QLatin1Char('?') + query.toString(QUrl::FullyEncoded);
        const std::optional<RouteSettings> top = navigator_->currentRouteSettings();
        if (!top || top->name != address)
            navigator_->pushNamed(address);
        return;
    }
    const std::optional<RouteSettings> top = navigator_->currentRouteSettings();
    if (top && top->name == DesktopRouter::avatarDetailsRoute && top->arguments == QVariant(avatarId))
        return;
    navigator_->pushNamed(DesktopRouter::avatarDetailsRoute, avatarId);
}

void NavigationService::switchSection(const QString& routeName, const std::optional<DocumentMap>& arguments)
{
    if (!navigator_)
        return;
    GlobalDataHolder* holder = globalDataHolder();
    if (!SecurePlatform::isDesktopHost()) {
        switchWebSection(holder, routeName, arguments);
        return;
    }
    if (!holder || !holder->desktopSection().currentValue()) {
        navigator_->pushNamedAndRemoveAll(
            routeName, arguments ? QVariant::fromValue(*arguments) : QVariant());
        return;
    }
    holder->desktopSection().add(
        GlobalDataHolder::DesktopSection(routeName, arguments.value_or(DocumentMap())));
}

void NavigationService::switchWebSection(
    GlobalDataHolder* holder, const QString& routeName, const std::optional<DocumentMap>& arguments)
{
    const GlobalDataHolder::DesktopSection section(routeName, arguments.value_or(DocumentMap()));
    if (!holder) {
        navigator_->pushNamedAndRemoveAll(routeName);
        return;
    }
    if (!holder->desktopSection().currentValue()) {
        // No web main screen shows: the section's address opens it, as a typed address would
        // (the account stays, the rest of the selection is the address's). The arguments
        // follow whole, lists and all, rather than squeezed into the address.
        navigator_->pushNamedAndRemoveAll(routeName);
    }
    // The page path follows the section as the router would set it for the address.
    holder->webPage().add(routeName);
    holder->desktopSection().add(section);
}

void NavigationService::navigateToDashboard()
{
    switchSection(DesktopRouter::mainRoute, std::nullopt);
}

void NavigationService::navigateToActivities(const std::optional<DocumentMap>& arguments)
{
    switchSection(DesktopRouter::activitiesRoute, arguments);
}

void NavigationService::navigateToGoals()
{
    DocumentMap arguments;
    arguments.insert(goalsInitialTabKey, DocumentValue(qint64(0)));
    switchSection(DesktopRouter::goalsRoute, arguments);
}

void NavigationService::navigateToDevices(const std::optional<DocumentMap>& arguments)
{
    switchSection(DesktopRouter::devicesRoute, arguments);
}

void NavigationService::navigateToEvents(const std::optional<DocumentMap>& arguments)
{
    switchSection(DesktopRouter::eventsRoute, arguments);
}

void NavigationService::navigateToTransactions(const std::optional<QString>&)
{
    switchSection(DesktopRouter::transactionsRoute, std::nullopt);
}

void NavigationService::navigateToSessions(const std::optional<QString>&)
{
    switchSection(DesktopRouter::sessionsRoute, std::nullopt);
}

void NavigationService::navigateToAvatars(const std::optional<QString>&)
{
    switchSection(DesktopRouter::avatarsRoute, std::nullopt);
}

void NavigationService::navigateToModes(const std::optional<QString>&)
{
    switchSection(DesktopRouter::modesRoute, std::nullopt);
}

void NavigationService::navigateToAppCategories(const std::optional<QString>&)
{
    switchSection(DesktopRouter::appCategoriesRoute, std::nullopt);
}

void NavigationService::navigateToBonuses(const std::optional<QString>&)
{
    switchSection(DesktopRouter::bonusesRoute, std::nullopt);
}

void NavigationService::navigateToRewards(const std::optional<QString>&)
{
    switchSection(DesktopRouter::rewardsRoute, std::nullopt);
}

void NavigationService::navigateToIdeasAndIssues(const std::optional<QString>&)
{
    switchSection(DesktopRouter::ideasAndIssuesRoute, std::nullopt);
}

void NavigationService::navigateToWebHistory(const std::optional<QString>&)
{
    switchSection(DesktopRouter::webHistoryRoute, std::nullopt);
}

void NavigationService::navigateToSurveys(const std::optional<QString>&)
{
    switchSection(DesktopRouter::surveysRoute, std::nullopt);
}

void NavigationService::navigateToLearningCards(const std::optional<QString>&)
{
    switchSection(DesktopRouter::learningCardsRoute, std::nullopt);
}

void NavigationService::navigateToModeRules(const std::optional<QString>&)
{
    switchSection(DesktopRouter::modeRulesRoute, std::nullopt);
}

void NavigationService::navigateToDailySummaries(const std::optional<QString>&)
{
    switchSection(DesktopRouter::dailySummariesRoute, std::nullopt);
}

void NavigationService::navigateToAccountSettings(const std::optional<QString>&)
{
    switchSection(DesktopRouter::accountSettingsRoute, std::nullopt);
}

} // namespace zentavo
