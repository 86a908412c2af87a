/*
 * Serves stored chunk files from a sorted map, page by page, and records each request before
 * deciding whether it fails. Refused prefixes, missing objects and oversized files come back as
 * errors in the outcome.
 */
#include "support/services/memory_web_history_storage.h"

#include "foundation/gzip_codec.h"

namespace zentavo {

QString MemoryWebHistoryStorage::chunkName(qint64 maxEndMs, const QString& rest)
{
    // Counting down from the largest 13-digit number puts the newest chunk first in name order:
    // 1700000000000 gives 8299999999999, one millisecond later gives 8299999999998. The zero
    // padding keeps text order equal to number order.
    return QStringLiteral("%1_%2.jsonl.gz")
        .arg(9'999'999'999'999 - maxEndMs, 13, 10, QLatin1Char('0'))
        .arg(rest);
}

QByteArray MemoryWebHistoryStorage::chunkOf(const QList<QByteArray>& lines)
{
    return GzipCodec::deflate(lines.join('\n'));
}

QCoro::Task<Outcome<WebHistoryListPage>> MemoryWebHistoryStorage::list(
    QString prefix, int pageSize, std::optional<QString> pageToken)
{
    listed.append(prefix);
    if (failingPrefixes.contains(prefix))
        co_return Error(QStringLiteral("unavailable"), QStringLiteral("listing refused"));
    QStringList inFolder;
    // Keys sharing a prefix are neighbours in the sorted map, so the walk can stop at the first
    // mismatch.
    for (auto it = objects_.lowerBound(prefix); it != objects_.cend() && it.key().startsWith(prefix); ++it) {
        if (!it.key().mid(prefix.size()).contains(QLatin1Char('/')))
            inFolder.append(it.key());
    }
    // The token is the offset of the next page: five objects at page size 2 give "2", then "4",
    // then none.
    const qsizetype from = pageToken ? pageToken->toLongLong() : 0;
    WebHistoryListPage page { inFolder.mid(from, pageSize), std::nullopt };
    if (from + pageSize < inFolder.size())
        page.nextPageToken = QString::number(from + pageSize);
    co_return page;
}

QCoro::Task<Outcome<QByteArray>> MemoryWebHistoryStorage::download(QString path)
{
    downloads.append(path);
    if (hold)
        co_await hold->passage();
    // Looked up after the gate, so objects changed or made to fail during the wait count.
    const auto it = objects_.constFind(path);
    if (failingDownloads.contains(path) || it == objects_.cend())
        co_return Error(QStringLiteral("object-not-found"), QStringLiteral("no object at ") + path);
    if (it->size() > maxChunkBytes)
        co_return Error(QStringLiteral("too-large"), QStringLiteral("object too large"));
    co_return *it;
}

} // namespace zentavo
