#include "widgets/navigation/desktop_router.h"

#include "foundation/type_error.h"
#include "hub/global_data_holder.h"
#include "model/device.h"
#include "widgets/navigation/material_route.h"

namespace zentavo {

const QStringList& DesktopRouter::sectionRoutes()
{
    static const QStringList routes {
        mainRoute,
        activitiesRoute,
        goalsRoute,
        transactionsRoute,
        sessionsRoute,
        avatarsRoute,
        devicesRoute,
        modesRoute,
        appCategoriesRoute,
        rewardsRoute,
        bonusesRoute,
        ideasAndIssuesRoute,
        webHistoryRoute,
        surveysRoute,
        learningCardsRoute,
        modeRulesRoute,
        eventsRoute,
        dailySummariesRoute,
        accountSettingsRoute,
    };
    return routes;
}

DocumentMap DesktopRouter::sectionArguments(const QVariant& arguments)
{
    if (!arguments.isValid())
        return {};
    if (arguments.metaType() != QMetaType::fromType<DocumentMap>())
        throw TypeError(QStringLiteral("Section arguments must be a map, not %1")
                            .arg(QString::fromLatin1(arguments.metaType().name())));
    return arguments.value<DocumentMap>();
}

DesktopRouter::DesktopRouter(GlobalDataHolder& globalDataHolder, DesktopPages pages)
    : globalDataHolder_(globalDataHolder)
    , pages_(std::make_shared<const DesktopPages>(std::move(pages)))
{
}

std::unique_ptr<PageRoute> DesktopRouter::generateRoute(const RouteSettings& settings) const
{
    using Arguments = QVariant;
    const std::shared_ptr<const DesktopPages> pages = pages_;
    const QString& name = settings.name;
    const auto simple = [&](const DesktopPages::Page& page) {
        return materialRoute<Arguments>(settings, [page](const Arguments&) { return page(); });
    };

    if (name == splashRoute)
        return simple(pages->splash);
    if (name == authRoute)
        return materialRoute<Arguments>(
            settings, [pages](const Arguments&) { return pages->auth(false, std::nullopt); });
    if (name == postLoginRoute)
        return simple(pages->postLogin);
    if (name == onboardingRoute)
        return simple(pages->onboarding);
    if (name == setupDeviceRoute)
        return materialRoute<Device>(
            settings, [pages](const Device& device) { return pages->setupDevice(device); });
    if (name == selectUserRoute)
        return simple(pages->selectUser);
    if (sectionRoutes().contains(name)) {
        GlobalDataHolder* holder = &globalDataHolder_;
        return materialRoute<Arguments>(settings, [pages, holder, name](const Arguments& arguments) {
            // Once the main screen shows, its section moves without navigation; a rebuild of
            // this page keeps the section that is current. The first main screen after the
            // screens were built anew in another language opens "/main" on the section the
            // parent left.
            if (!holder->desktopSection().currentValue()) {
                const std::optional<GlobalDataHolder::DesktopSection> kept = holder->takeSectionToRestore();
                holder->desktopSection().add(kept && name == mainRoute
                        ? *kept
                        : GlobalDataHolder::DesktopSection(name, sectionArguments(arguments)));
            }
            return pages->mainScreen();
        });
    }
    if (name == avatarDetailsRoute) {
        globalDataHolder_.desktopSection().add(std::nullopt);
        return materialRoute<QString>(
            settings, [pages](const QString& avatarId) { return pages->avatarDetails(avatarId); });
    }
    if (name == mobileAvatarSettingsRoute)
        return materialRoute<Arguments>(
            settings, [pages](const Arguments& arguments) { return pages->mobileAvatarSettings(arguments); });
    return nullptr;
}

} // namespace zentavo
