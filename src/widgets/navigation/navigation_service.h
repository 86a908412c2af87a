#pragma once

#include "foundation/document_map.h"
#include "widgets/navigation/route_settings.h"

#include <QPointer>

#include <functional>
#include <optional>

namespace zentavo {

class GlobalDataHolder;
class Navigator;
class PageRoute;

// How code without a screen of its own moves between screens: through the navigator of
// whichever application root is mounted. It also switches the parent area's section: while
// the main screen (the web main screen in the web build) shows, a section is set and the new
// one is published; else the section's route opens on an emptied stack (in the web build
// its address, which keeps the account). A child's details open on top of the stack (in the
// web build by their address, "/avatar-details?av=…"). Without a navigator every operation
// does nothing; the splash is the desktop program's alone.
class NavigationService {
public:
    using HolderLookup = std::function<GlobalDataHolder*()>;

    static inline const QString goalsInitialTabKey = QStringLiteral("initialInnerTabIndex");

    NavigationService() = default;
    NavigationService(const NavigationService&) = delete;
    NavigationService& operator=(const NavigationService&) = delete;

    // The process-wide service.
    static NavigationService& instance();

    // The root hands over its navigator and the way to its scope's GlobalDataHolder; a
    // rebuilt root mounts again. The navigator's destruction unmounts it.
    void mount(Navigator* navigator, HolderLookup globalDataHolder);

    // The mounted navigator, or nullptr.
    Navigator* context() const { return navigator_.data(); }
    GlobalDataHolder* globalDataHolder() const;
    std::optional<RouteSettings> getCurrentRouteSettings() const;
    std::optional<QString> getCurrentRoute() const;
    // The named route alone on the stack; its removal is reported through
    // PageRoute::removed. nullptr without a navigator.
    PageRoute* replaceTo(const QString& routeName);

    void navigateToSplash();
    void navigateToDashboard();
    // The avatar id and an unused flag some callers pass; a details page of the same avatar
    // on top is not opened twice.
    void navigateToAvatarDetails(const QString& avatarId, bool unused = false);
    void navigateToActivities(const std::optional<DocumentMap>& arguments = std::nullopt);
    void navigateToGoals();
    void navigateToDevices(const std::optional<DocumentMap>& arguments = std::nullopt);
    void navigateToEvents(const std::optional<DocumentMap>& arguments = std::nullopt);
    // The account id some callers pass is not needed: the section follows the selection.
    void navigateToTransactions(const std::optional<QString>& accountId = std::nullopt);
    void navigateToSessions(const std::optional<QString>& accountId = std::nullopt);
    void navigateToAvatars(const std::optional<QString>& accountId = std::nullopt);
    void navigateToModes(const std::optional<QString>& accountId = std::nullopt);
    void navigateToAppCategories(const std::optional<QString>& accountId = std::nullopt);
    void navigateToBonuses(const std::optional<QString>& accountId = std::nullopt);
    void navigateToRewards(const std::optional<QString>& accountId = std::nullopt);
    void navigateToIdeasAndIssues(const std::optional<QString>& accountId = std::nullopt);
    void navigateToWebHistory(const std::optional<QString>& accountId = std::nullopt);
    void navigateToSurveys(const std::optional<QString>& accountId = std::nullopt);
    void navigateToLearningCards(const std::optional<QString>& accountId = std::nullopt);
    void navigateToModeRules(const std::optional<QString>& accountId = std::nullopt);
    void navigateToDailySummaries(const std::optional<QString>& accountId = std::nullopt);
    void navigateToAccountSettings(const std::optional<QString>& accountId = std::nullopt);

private:
    void switchSection(const QString& routeName, const std::optional<DocumentMap>& arguments);
    void switchWebSection(
        GlobalDataHolder* holder, const QString& routeName, const std::optional<DocumentMap>& arguments);

    QPointer<Navigator> navigator_;
    HolderLookup holderLookup_;
};

} // namespace zentavo
