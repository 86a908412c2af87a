/*
 * Vets a link address and hands it to the system opener. An address is trimmed, parsed strictly,
 * completed from the base address if relative, then checked against the allowed schemes. The
 * opening coroutine goes on only with a resolved address, and ends with false when there is none
 * or no opener is installed.
 */
#include "widgets/text/safe_link.h"

#include "foundation/app_shared_preferences.h"
#include "foundation/log_service.h"
#include "foundation/type_error.h"
#include "foundation/url_opener.h"

namespace zentavo::SafeLink {

namespace {
bool isSafeLinkScheme(const QString& scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("https")
        || scheme == QLatin1String("mailto");
}

void logRefusedLink(const QString& why)
{
    LogService::instance().warnN(QStringLiteral("Link not opened: ") + why,
        DocumentMap { { QStringLiteral("methodName"), QStringLiteral("open") },
            { QStringLiteral("className"), QStringLiteral("SafeLink") } });
}

std::optional<QUrl> linkBaseAddress()
{
    // A TypeError counts as having no base, so relative links are refused while absolute ones
    // still resolve.
    try {
        const QUrl base(AppSharedPreferences::baseUrl(), QUrl::StrictMode);
        if (base.isValid() && !base.isRelative())
            return base;
    } catch (const TypeError&) {
    }
    return std::nullopt;
}
} // namespace

std::optional<QUrl> resolve(const QString& address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || address.trimmed().isEmpty())
        return std::nullopt;
    QUrl resolved = url;
    if (url.isRelative()) {
        const std::optional<QUrl> base = linkBaseAddress();
        if (!base)
            return std::nullopt;
        resolved = base->resolved(url);
    }
    // Checked after resolving, because a relative link takes its scheme from the base: an ftp base
    // is refused here too.
    if (!isSafeLinkScheme(resolved.scheme().toLower()))
        return std::nullopt;
    return resolved;
}

// The address is taken by value so that the coroutine owns its copy across suspensions.
QCoro::Task<bool> open(QString address)
{
    const std::optional<QUrl> url = resolve(address);
    if (!url) {
        // The scheme alone: the rest of an address may carry what is not for the log.
        const QString scheme = QUrl(address.trimmed()).scheme();
        logRefusedLink(scheme.isEmpty() ? QStringLiteral("an address that cannot be opened")
                                        : QStringLiteral("the scheme \"%1\" is not allowed").arg(scheme));
        co_return false;
    }
    UrlOpener* opener = UrlOpener::shared();
    if (!opener) {
        logRefusedLink(QStringLiteral("no opener installed"));
        co_return false;
    }
    const bool opened = co_await opener->openUrl(*url);
    if (opened)
        co_return true;
    // Read again: the opener may have been replaced meanwhile.
    opener = UrlOpener::shared();
    if (!opener)
        co_return false;
    const bool openedOutside = co_await opener->openUrl(*url);
    co_return openedOutside;
}

} // namespace zentavo::SafeLink
