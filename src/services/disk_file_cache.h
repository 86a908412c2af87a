#pragma once

#include "foundation/outcome.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

namespace zentavo {

class HttpClient;

// Files fetched by address once and kept in a folder: a file already kept is not fetched
// again. Only a complete reply with status 200 is kept, and only http and https addresses are
// fetched: the addresses come from stored data, and another scheme could make the network
// layer read a local file.
class DiskFileCache {
public:
    DiskFileCache(HttpClient& http, QString folder);

    // Whether the address is one the cache fetches (http or https with a host).
    static bool isFetchable(const QUrl& url);

    // The kept file's path; a failed or refused download is an error and keeps nothing.
    [[nodiscard]] QCoro::Task<Outcome<QString>> fetch(QUrl url);
    // Where the file of that address is kept (whether it is there or not).
    QString pathFor(const QUrl& url) const;
    // Whether the file of that address is kept.
    bool contains(const QUrl& url) const;
    // Forgets the file of that address, so the next fetch downloads it again.
    void evict(const QUrl& url);

private:
    HttpClient& http_;
    QString folder_;
};

} // namespace zentavo
