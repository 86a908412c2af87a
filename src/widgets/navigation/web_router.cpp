#include "widgets/navigation/web_router.h"

#include "foundation/format_error.h"
#include "foundation/log_service.h"
#include "foundation/routing_data.h"
#include "foundation/string_extensions.h"
#include "hub/global_data_holder.h"
#include "widgets/navigation/desktop_router.h"
#include "widgets/navigation/fade_route.h"
#include "widgets/navigation/navigation_service.h"
#include "widgets/navigation/navigator.h"

namespace zentavo {

namespace {

// The parameters each section with arguments reads from the address.
const QMap<QString, QStringList>& sectionParameters()
{
    static const QMap<QString, QStringList> parameters {
        { DesktopRouter::activitiesRoute, { QStringLiteral("defaultStatusFilter"), QStringLiteral("iiti") } },
        { DesktopRouter::goalsRoute, { NavigationService::goalsInitialTabKey } },
        { DesktopRouter::devicesRoute,
            { QStringLiteral("redirectDeviceId"), QStringLiteral("healthFilter"),
                QStringLiteral("scrollToBottom"), QStringLiteral("timezoneMismatch") } },
        { DesktopRouter::eventsRoute, { QStringLiteral("filterByDeviceId") } },
    };
    return parameters;
}

} // namespace

const QStringList& WebRouter::plainSectionRoutes()
{
    static const QStringList routes {
        DesktopRouter::mainRoute,
        DesktopRouter::transactionsRoute,
        DesktopRouter::sessionsRoute,
        DesktopRouter::avatarsRoute,
        DesktopRouter::modesRoute,
        DesktopRouter::appCategoriesRoute,
        DesktopRouter::bonusesRoute,
        DesktopRouter::rewardsRoute,
        DesktopRouter::ideasAndIssuesRoute,
        DesktopRouter::webHistoryRoute,
        DesktopRouter::surveysRoute,
        DesktopRouter::learningCardsRoute,
        DesktopRouter::modeRulesRoute,
        DesktopRouter::dailySummariesRoute,
        DesktopRouter::accountSettingsRoute,
    };
    return routes;
}

const QStringList& WebRouter::superAdminRoutes()
{
    static const QStringList routes {
        QStringLiteral("/accounts"),
        QStringLiteral("/account_tools"),
        QStringLiteral("/localisation"),
        QStringLiteral("/releases"),
        QStringLiteral("/testing"),
        QStringLiteral("/dev_tools"),
        QStringLiteral("/quizzes_super"),
    };
    return routes;
}

DocumentMap WebRouter::sectionArgumentsOf(const RoutingData& data)
{
    DocumentMap arguments;
    const auto found = sectionParameters().constFind(data.path());
    if (found == sectionParameters().constEnd())
        return arguments;
    for (const QString& key : *found) {
        const std::optional<QString> value = data[key];
        if (key == NavigationService::goalsInitialTabKey)
            arguments.insert(key, DocumentValue(value ? StringExtensions::toInt(*value) : qint64(0)));
        else if (value)
            arguments.insert(key, DocumentValue(*value));
    }
    return arguments;
}

WebRouter::WebRouter(
    GlobalDataHolder& globalDataHolder, WebPages pages, SignedInPrincipal signedIn, LogService& log)
    : globalDataHolder_(globalDataHolder)
    , pages_(std::make_shared<const WebPages>(std::move(pages)))
    , signedIn_(std::move(signedIn))
    , log_(log)
{
}

bool WebRouter::mayOpenAccount(const QString& accountId) const
{
    if (accountId.isEmpty())
        return false;
    const Principal principal = signedIn_ ? signedIn_() : Principal::signedOut();
    return principal.isSuperAdmin() || (principal.isUser() && principal.accountId() == accountId);
}

void WebRouter::copySelection(const RoutingData& data)
{
    // An address is anyone's to type: it selects another family's account only for staff.
    if (const std::optional<QString> account = data[accountKey]) {
        if (mayOpenAccount(*account))
            globalDataHolder_.publishAccountId(*account);
        else
            log_.warnN(QStringLiteral("Web route: account of the address refused, the signed-in "
                                      "person is neither of that account nor staff"),
                DocumentMap { { QStringLiteral("path"), DocumentValue(data.path()) } });
    }
    globalDataHolder_.profileId().add(data[profileKey]);
    globalDataHolder_.deviceId().add(data[deviceKey]);
    globalDataHolder_.userId().add(data[userKey]);
    globalDataHolder_.avatarId().add(data[avatarKey]);
    globalDataHolder_.webPage().add(data.path());
    globalDataHolder_.desktopSection().add(std::nullopt);
}

std::unique_ptr<PageRoute> WebRouter::generateRoute(const RouteSettings& settings)
{
    const std::shared_ptr<const WebPages> pages = pages_;
    const auto route = [&settings](FadeRoute::Child child) {
        return std::make_unique<FadeRoute>(settings.name, std::move(child));
    };
    std::optional<RoutingData> parsed;
    try {
        parsed = StringExtensions::getRoutingData(settings.name);
    } catch (const FormatError&) {
        // A mistyped address must not take the web root down: the splash decides where to go,
        // and the selection stays as it was. The address itself may hold an e-mail address,
        // so it is not logged.
        log_.warnN(QStringLiteral("Web route: unreadable address, splash shown"));
        return route(pages->splash);
    }
    const RoutingData& data = *parsed;
    copySelection(data);
    const QString& path = data.path();
    const auto section = [&](const DocumentMap& arguments) {
        globalDataHolder_.desktopSection().add(GlobalDataHolder::DesktopSection(path, arguments));
        return route([pages] { return pages->mainScreen(); });
    };

    if (path == spinnerRoute)
        return route(pages->spinner);
    if (path == accountSettingsRoute)
        return route(pages->accountSettings);
    if (path == DesktopRouter::authRoute) {
        const bool signUp = data[QStringLiteral("signup")] == QStringLiteral("true");
        const std::optional<QString> handoffId = data[QStringLiteral("uuid")];
        return route([pages, signUp, handoffId] { return pages->auth(signUp, handoffId); });
    }
    if (path == DesktopRouter::onboardingRoute)
        return route(pages->onboarding);
    if (path == onboardingFinishRoute)
        return route(pages->onboardingFinish);
    if (path == openSettingsNotificationsRoute)
        return route(pages->redirectToSettingsNotifications);
    if (path == oneOffActionRoute) {
        const WebPages::OneOffAction action { data[QStringLiteral("e")], data[QStringLiteral("did")],
            data[QStringLiteral("ts")], data[QStringLiteral("act")], data[QStringLiteral("h")] };
        return route([pages, action] { return pages->oneOffAction(action); });
    }
    if (path == desktopGoogleLoginRoute || path == desktopAppleLoginRoute) {
        const QString handoffId = data[QStringLiteral("uuid")].value_or(QString());
        if (path == desktopGoogleLoginRoute)
            return route([pages, handoffId] { return pages->desktopGoogleLogin(handoffId); });
        return route([pages, handoffId] { return pages->desktopAppleLogin(handoffId); });
    }
    if (path == confirmEmailRoute) {
        const std::optional<QString> handoffId = data[QStringLiteral("uuid")];
        const std::optional<QString> innerVerify = data[QStringLiteral("inner_verify")];
        return route([pages, handoffId, innerVerify] { return pages->confirmEmail(handoffId, innerVerify); });
    }
    if (path == qrCodeEducationRoute)
        return route(pages->qrCodeEducation);
    if (sectionParameters().contains(path))
        return section(sectionArgumentsOf(data));
    if (plainSectionRoutes().contains(path))
        return section(DocumentMap {});
    if (path == DesktopRouter::avatarDetailsRoute) {
        // Without a child to show the address is incomplete; the splash decides where to go.
        if (const std::optional<QString> avatarId = data[avatarKey]; avatarId && !avatarId->isEmpty()) {
            const QString id = *avatarId;
            return route([pages, id] { return pages->avatarDetails(id); });
        }
        return route(pages->splash);
    }
    if (path == DesktopRouter::mobileAvatarSettingsRoute) {
        const QVariant arguments = settings.arguments;
        return route([pages, arguments] { return pages->mobileAvatarSettings(arguments); });
    }
    if (superAdminRoutes().contains(path))
        return route(pages->superAdminDashboard);
    return route(pages->splash);
}

} // namespace zentavo
