#pragma once

#include "foundation/outcome.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

namespace zentavo {

class HttpClient;

// Files fetched by address once and kept in a folder: a file already kept is not fetched
// again. Only a complete reply with status 200 is kept.
class DiskFileCache {
public:
    DiskFileCache(HttpClient& http, QString folder);

    // The kept file's path; a failed or refused download is an error and keeps nothing.
    [[nodiscard]] QCoro::Task<Outcome<QString>> fetch(QUrl url);
    // Where the file of that address is kept (whether it is there or not).
    QString pathFor(const QUrl& url) const;

private:
    HttpClient& http_;
    QString folder_;
};

} // namespace zentavo
