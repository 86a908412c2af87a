#pragma once

#include "cloud/http_reply.h"
#include "cloud/http_request.h"

#include <QUrl>

namespace zentavo {

// The product's web site as the local backend stands in for it, under "/site/" on the
// backend's host: its versions page ("versions/") names this build's version for every
// desktop platform, so the program's update check reads an answer offline and offers no
// update. Other pages of the site are not there (404).
class SiteRoute {
public:
    static inline const QString sitePath = QStringLiteral("/site/");

    // `host`: the backend's address (the functions' base); the route's base is its "/site/".
    explicit SiteRoute(const QUrl& host);

    QUrl base() const { return base_; }
    bool handles(const QUrl& url) const;
    HttpReply serve(const HttpRequest& request) const;

private:
    QUrl base_;
};

} // namespace zentavo
