#include "services/disk_file_cache.h"

#include "cloud/http_client.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zentavo {

DiskFileCache::DiskFileCache(HttpClient& http, QString folder)
    : http_(http)
    , folder_(std::move(folder))
{
}

QString DiskFileCache::pathFor(const QUrl& url) const
{
    // The address's digest names the file: addresses carry characters no file name may, and
    // the extension keeps the file's kind visible.
    const QByteArray digest
        = QCryptographicHash::hash(url.toString(QUrl::FullyEncoded).toUtf8(), QCryptographicHash::Sha256)
              .toHex();
    const QString suffix = QFileInfo(url.path()).suffix();
    const bool plainSuffix = !suffix.isEmpty() && suffix.size() <= 8
        && std::all_of(suffix.cbegin(), suffix.cend(), [](QChar c) { return c.isLetterOrNumber(); });
    return QDir(folder_).filePath(
        QString::fromLatin1(digest) + (plainSuffix ? QLatin1Char('.') + suffix : QString()));
}

bool DiskFileCache::isFetchable(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

bool DiskFileCache::contains(const QUrl& url) const
{
    return QFileInfo::exists(pathFor(url));
}

void DiskFileCache::evict(const QUrl& url)
{
    QFile::remove(pathFor(url));
}

QCoro::Task<Outcome<QString>> DiskFileCache::fetch(QUrl url)
{
    if (!isFetchable(url)) {
        co_return Error(QStringLiteral("invalid-url"),
            QStringLiteral("Only http and https addresses are downloaded: ")
                + url.toString(QUrl::RemoveUserInfo));
    }
    const QString path = pathFor(url);
    if (QFileInfo::exists(path))
        co_return path;
    QCoro::Task<Outcome<HttpReply>> download = http_.get(url);
    const Outcome<HttpReply> reply = co_await std::move(download);
    if (!reply)
        co_return reply.error();
    if (reply.value().status != 200) {
        co_return Error(QStringLiteral("http-status"),
            QStringLiteral("Download refused with status %1").arg(reply.value().status));
    }
    if (!QDir().mkpath(folder_))
        co_return Error(QStringLiteral("io"), QStringLiteral("The cache folder cannot be made"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(reply.value().body) != reply.value().body.size()
        || !file.commit())
        co_return Error(QStringLiteral("io"), QStringLiteral("The downloaded file cannot be kept"));
    co_return path;
}

} // namespace zentavo
