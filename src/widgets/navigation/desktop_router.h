#pragma once

#include "widgets/navigation/desktop_pages.h"
#include "widgets/navigation/page_route.h"

#include "foundation/document_map.h"

#include <QStringList>

namespace zentavo {

class GlobalDataHolder;

// The desktop program's route table. The parent area's sections all open the one main
// screen; which section it shows travels on the desktop section stream, set from the route
// when the page is built and none is set yet. Opening a child's details clears it.
class DesktopRouter {
public:
    static inline const QString splashRoute = QStringLiteral("/");
    static inline const QString authRoute = QStringLiteral("/auth");
    static inline const QString postLoginRoute = QStringLiteral("/desktop_post_login");
    static inline const QString onboardingRoute = QStringLiteral("/onboarding");
    static inline const QString setupDeviceRoute = QStringLiteral("/mobile_setup_device");
    static inline const QString selectUserRoute = QStringLiteral("/desktop_select_user");
    static inline const QString avatarDetailsRoute = QStringLiteral("/avatar-details");
    static inline const QString mobileAvatarSettingsRoute = QStringLiteral("/mobile_avatar_settings");

    // The sections of the parent area.
    static inline const QString mainRoute = QStringLiteral("/main");
    static inline const QString activitiesRoute = QStringLiteral("/activities");
    static inline const QString goalsRoute = QStringLiteral("/goals");
    static inline const QString transactionsRoute = QStringLiteral("/transactions");
    static inline const QString sessionsRoute = QStringLiteral("/sessions");
    static inline const QString avatarsRoute = QStringLiteral("/avatars");
    static inline const QString devicesRoute = QStringLiteral("/devices");
    static inline const QString modesRoute = QStringLiteral("/modes");
    static inline const QString appCategoriesRoute = QStringLiteral("/app_categories");
    static inline const QString rewardsRoute = QStringLiteral("/rewards");
    static inline const QString bonusesRoute = QStringLiteral("/bonuses");
    static inline const QString ideasAndIssuesRoute = QStringLiteral("/ideas_and_issues");
    static inline const QString webHistoryRoute = QStringLiteral("/web_history");
    static inline const QString surveysRoute = QStringLiteral("/surveys");
    static inline const QString learningCardsRoute = QStringLiteral("/learning_cards");
    static inline const QString modeRulesRoute = QStringLiteral("/mode_rules");
    static inline const QString eventsRoute = QStringLiteral("/events");
    static inline const QString dailySummariesRoute = QStringLiteral("/daily_summaries");
    static inline const QString accountSettingsRoute = QStringLiteral("/account_settings");

    // The section paths, in the order they are tested; "/main" is the dashboard's home.
    static const QStringList& sectionRoutes();

    // Section arguments travel as maps: none gives the empty map, another type is a
    // TypeError.
    static DocumentMap sectionArguments(const QVariant& arguments);

    DesktopRouter(GlobalDataHolder& globalDataHolder, DesktopPages pages);

    // The route for `settings`, or nullptr for a name in no entry (compared whole and
    // case-sensitively, so a query string matches nothing).
    std::unique_ptr<PageRoute> generateRoute(const RouteSettings& settings) const;

private:
    GlobalDataHolder& globalDataHolder_;
    std::shared_ptr<const DesktopPages> pages_;
};

} // namespace zentavo
