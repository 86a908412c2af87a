#include "backend/site_route.h"

#include "foundation/build_config.h"

namespace zentavo {

SiteRoute::SiteRoute(const QUrl& host)
{
    base_ = host;
    base_.setPath(sitePath);
    base_.setQuery(QString());
    base_.setFragment(QString());
}

bool SiteRoute::handles(const QUrl& url) const
{
    return url.scheme() == base_.scheme() && url.host() == base_.host() && url.port(-1) == base_.port(-1)
        && url.path().startsWith(sitePath);
}

HttpReply SiteRoute::serve(const HttpRequest& request) const
{
    HttpReply reply;
    if (request.url.path() != sitePath + QStringLiteral("versions/")) {
        reply.status = 404;
        reply.body = "Not found";
        return reply;
    }
    const QString version = build_config::version().toHtmlEscaped();
    QString items;
    for (const char* platform : { "Windows", "Windows-staging", "macos" }) {
        items += QStringLiteral("<li platform=\"%1\" version=\"%2\" href=\"%3\">%1 %2</li>\n")
                     .arg(QLatin1String(platform), version,
                         base_.resolved(QUrl(QStringLiteral("download/"))).toString());
    }
    reply.status = 200;
    reply.headers.append(
        { QByteArrayLiteral("Content-Type"), QByteArrayLiteral("text/html; charset=utf-8") });
    reply.body = QStringLiteral(
        "<!DOCTYPE html>\n<html><head><title>Versions</title></head><body><ul>\n%1</ul></body></html>\n")
                     .arg(items)
                     .toUtf8();
    return reply;
}

} // namespace zentavo
