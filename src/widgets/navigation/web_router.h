#pragma once

#include "widgets/navigation/page_route.h"
#include "widgets/navigation/web_pages.h"

#include "cloud/principal.h"
#include "foundation/document_map.h"
#include "foundation/value_stream_controller.h"
#include "services/router_analytics_event.h"

#include <QStringList>

namespace zentavo {

class GlobalDataHolder;
class LogService;
class RoutingData;

// The web build's route table. Route names are addresses: the query selects the account,
// mode, device, user and child to show, the path the page. Every address gives a route; one
// in no row opens the web splash. The parent area's sections all open the one web main
// screen with the section published from the address.
class WebRouter {
public:
    // Who is signed in, as the store sees it (the claims of the token).
    using SignedInPrincipal = std::function<Principal()>;

    static inline const QString initialRoute = QStringLiteral("/splash");
    static inline const QString spinnerRoute = QStringLiteral("/");
    static inline const QString accountSettingsRoute = QStringLiteral("/web_mobile_account_settings");
    static inline const QString onboardingFinishRoute = QStringLiteral("/onboarding-finish");
    static inline const QString openSettingsNotificationsRoute
        = QStringLiteral("/open-settings-notifications");
    static inline const QString oneOffActionRoute = QStringLiteral("/one-off-action");
    static inline const QString desktopGoogleLoginRoute = QStringLiteral("/desktop_google_login");
    static inline const QString desktopAppleLoginRoute = QStringLiteral("/desktop_apple_login");
    static inline const QString confirmEmailRoute = QStringLiteral("/confirm_email_route");
    static inline const QString qrCodeEducationRoute = QStringLiteral("/qr_code_education");

    // The query parameters that carry the selection.
    static inline const QString accountKey = QStringLiteral("a");
    static inline const QString profileKey = QStringLiteral("p");
    static inline const QString deviceKey = QStringLiteral("d");
    static inline const QString userKey = QStringLiteral("u");
    static inline const QString avatarKey = QStringLiteral("av");

    // The sections that take no arguments, in the order they are tested.
    static const QStringList& plainSectionRoutes();
    // The staff console's pages.
    static const QStringList& superAdminRoutes();
    // The section arguments an address carries for a section path: the parameters that
    // section reads, those present as texts, the goals tab as a whole number (0 when absent
    // or not a number). The empty map for other sections.
    static DocumentMap sectionArgumentsOf(const RoutingData& data);

    WebRouter(
        GlobalDataHolder& globalDataHolder, WebPages pages, SignedInPrincipal signedIn, LogService& log);

    // The fading route for `settings`, never nullptr. Rewrites the selection, the web page
    // path and the section from the address first.
    std::unique_ptr<PageRoute> generateRoute(const RouteSettings& settings);

    // The analytics events the router hands over; routing itself hands over none.
    ValueStreamController<RouterAnalyticsEvent>& analyticsEvents() { return analyticsEvents_; }

private:
    void copySelection(const RoutingData& data);
    bool mayOpenAccount(const QString& accountId) const;

    GlobalDataHolder& globalDataHolder_;
    std::shared_ptr<const WebPages> pages_;
    SignedInPrincipal signedIn_;
    LogService& log_;
    ValueStreamController<RouterAnalyticsEvent> analyticsEvents_;
};

} // namespace zentavo
