// Cached downloads as the account's data and cache folders hold them: a language's cached text
// export ("localisations_<code>.json": LocalisationFileCache::read) and the downloaded files kept
// by address (DiskFileCache, whose addresses come from stored data). The input's first line is
// an address, the rest is the cache file's content and the download's body.
//
// What must hold: the text cache gives an entry or none, never an exception, and reading writes
// nothing; an entry read, written and read again is the same entry. The file cache keeps every
// address's file directly in its folder; it downloads only http and https addresses with a host
// and says "invalid-url" for any other without a request; a kept file is given without a
// request; a download refused by its status keeps nothing; a download kept holds the body.

#include "fuzz/fuzz_target.h"

#include "cloud/http_client.h"
#include "foundation/localisation_file_cache.h"
#include "services/disk_file_cache.h"

#include "fuzz/fuzz_finish.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace zentavo;

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Answers every request with the body and the status it is given, and counts them.
class CountingServer : public HttpClient {
public:
    int status = 200;
    QByteArray body;
    int requests = 0;

    QCoro::Task<Outcome<HttpReply>> send(HttpRequest) override
    {
        ++requests;
        co_return HttpReply { status, {}, body };
    }
};

void textCache(const QString& folder, const QByteArray& content, LangEnum language)
{
    const LocalisationFileCache cache(folder);
    {
        QFile file(cache.filePath(language));
        ZENTAVO_FUZZ_CHECK(
            file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size());
    }
    std::optional<LocalisationExportCacheEntry> entry;
    try {
        entry = cache.read(language);
    } catch (...) {
        ZENTAVO_FUZZ_CHECK(!"the text cache let an exception out");
    }
    ZENTAVO_FUZZ_CHECK(fileBytes(cache.filePath(language)) == content);
    if (!entry)
        return;
    ZENTAVO_FUZZ_CHECK(fuzz::finish(cache.write(language, entry->hash, entry->payload)));
    ZENTAVO_FUZZ_CHECK(cache.read(language) == entry);
}

void fileCache(const QString& folder, const QUrl& url, const QByteArray& body, int status)
{
    CountingServer server;
    server.status = status;
    server.body = body;
    DiskFileCache cache(server, folder);
    const QString path = cache.pathFor(url);
    ZENTAVO_FUZZ_CHECK(QFileInfo(path).absolutePath() == QFileInfo(folder).absoluteFilePath());
    ZENTAVO_FUZZ_CHECK(!QFileInfo(path).fileName().startsWith(QLatin1Char('.')));
    ZENTAVO_FUZZ_CHECK(cache.pathFor(url) == path);
    const Outcome<QString> fetched = fuzz::finish(cache.fetch(url));
    if (!DiskFileCache::isFetchable(url)) {
        ZENTAVO_FUZZ_CHECK(!fetched.ok() && fetched.error().code() == QLatin1String("invalid-url"));
        ZENTAVO_FUZZ_CHECK(server.requests == 0 && !QFileInfo::exists(path));
        return;
    }
    ZENTAVO_FUZZ_CHECK(server.requests == 1);
    if (status != 200) {
        ZENTAVO_FUZZ_CHECK(!fetched.ok() && !QFileInfo::exists(path));
        return;
    }
    ZENTAVO_FUZZ_CHECK(fetched.ok() && fetched.value() == path && fileBytes(path) == body);
    // Kept: given again without a request, until it is forgotten.
    ZENTAVO_FUZZ_CHECK(cache.contains(url));
    const Outcome<QString> again = fuzz::finish(cache.fetch(url));
    ZENTAVO_FUZZ_CHECK(again.ok() && again.value() == path && server.requests == 1);
    cache.evict(url);
    ZENTAVO_FUZZ_CHECK(!cache.contains(url));
}

} // namespace

ZENTAVO_FUZZ_TARGET(file_caches)
{
    fuzz::ensureApplication();
    const QByteArray input = fuzz::bytes(data, size);
    const qsizetype end = input.indexOf('\n');
    const QByteArray address = end < 0 ? input : input.left(end);
    const QByteArray content = end < 0 ? QByteArray() : input.mid(end + 1);
    QTemporaryDir folder;
    ZENTAVO_FUZZ_CHECK(folder.isValid());
    const LangEnum language = static_cast<LangEnum>(size % 8);
    textCache(folder.path(), content, language);
    const QString files = folder.filePath(QStringLiteral("files"));
    fileCache(files, QUrl(QString::fromUtf8(address)), content, size % 3 == 0 ? 404 : 200);
    return 0;
}
