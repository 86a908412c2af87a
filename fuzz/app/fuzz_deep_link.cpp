// A link opened in the program from outside, as any text: an address pasted into the web
// build's address bar (a mailed link, a hand-off page) and the app links the desktop reads
// its intents from. Each goes through the readers the program uses on it: the address bar's
// route, the password-link test, the routes' path and query reader, a section's arguments
// and the intents' parameter reader.
//
// What must hold: the password-link test answers for any route an address gives (a route
// the routes cannot read included: they open the splash for it); the route reader gives a
// route or a FormatError that says why; a section takes only arguments its route names; an
// intent's parameter is a piece of the link, without the separators around it.

#include "fuzz/fuzz_target.h"

#include "app/web_address_line.h"
#include "foundation/format_error.h"
#include "foundation/routing_data.h"
#include "foundation/string_extensions.h"
#include "widgets/navigation/navigation_service.h"
#include "widgets/navigation/navigator.h"
#include "widgets/navigation/web_router.h"

using namespace zentavo;

namespace {

void checkRoute(const QString& route)
{
    std::optional<RoutingData> data;
    try {
        data = StringExtensions::getRoutingData(route);
    } catch (const FormatError& error) {
        ZENTAVO_FUZZ_CHECK(!error.message().isEmpty());
        return;
    }
    // The goals' tab is always given, 0 when the address names none.
    for (const auto& [key, value] : WebRouter::sectionArgumentsOf(*data))
        ZENTAVO_FUZZ_CHECK(
            data->queryParameters().contains(key) || key == NavigationService::goalsInitialTabKey);
}

void checkIntent(const QString& link)
{
    // The parameters the desktop's intents read.
    static const QStringList names { QStringLiteral("mode"), QStringLiteral("oobCode"), QStringLiteral("e"),
        QStringLiteral("did"), QStringLiteral("ts"), QStringLiteral("act"), QStringLiteral("h") };
    for (const QString& name : names) {
        const std::optional<QString> value = StringExtensions::getUrlParam(link, name);
        if (!value)
            continue;
        ZENTAVO_FUZZ_CHECK(!value->contains(QLatin1Char('&')) && !value->contains(QLatin1Char('?'))
            && !value->contains(QLatin1Char('=')));
        ZENTAVO_FUZZ_CHECK(link.contains(name + QLatin1Char('=') + *value, Qt::CaseInsensitive));
    }
}

} // namespace

ZENTAVO_FUZZ_TARGET(deep_link)
{
    const QString link = fuzz::text(data, size);
    const std::optional<QString> route = WebAddressLine::routeOf(link);
    if (route) {
        (void)WebAddressLine::isPasswordRoute(*route);
        checkRoute(*route);
    }
    checkRoute(link);
    checkIntent(link);
    return 0;
}
