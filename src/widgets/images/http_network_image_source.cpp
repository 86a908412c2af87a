/*
 * Looks for a picture in memory first, then fetches its bytes from disk or network and decodes
 * them to the wanted size. The caches and counters sit in a shared State that running coroutines
 * hold too, so a load can outlive the source; the destructor clears the client pointer to tell
 * them. evict() raises a number kept per address, and code resuming after a wait compares it, so
 * that an answer begun before the eviction is not kept.
 */
#include "widgets/images/http_network_image_source.h"

#include "cloud/http_client.h"
#include "foundation/single_flight.h"
#include "services/disk_file_cache.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QList>

namespace zentavo {

namespace {

// One decoded picture in memory: its address and the size it was decoded for.
QString memoryKey(const QString& url, QSize decodedSize)
{
    // Without a usable size the address alone is the key; a 96 by 96 request ends in "#96x96" and
    // so gets an entry of its own.
    if (!decodedSize.isValid() || decodedSize.isEmpty())
        return url;
    return url + QStringLiteral("#%1x%2").arg(decodedSize.width()).arg(decodedSize.height());
}

Error notAPicture()
{
    return Error(QStringLiteral("image-format"), QStringLiteral("The answer is not a picture"));
}

} // namespace

Outcome<QImage> HttpNetworkImageSource::decode(const QByteArray& bytes, QSize box)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    if (box.isValid() && !box.isEmpty()) {
        const QByteArray format = reader.format();
        const QSize original = reader.size();
        const QSize target = HttpNetworkImageSource::decodeSizeFor(original, box, format == "svg");
        // Has to be set before read(), which then delivers the picture at that size.
        if (target.isValid() && target != original)
            reader.setScaledSize(target);
    }
    QImage image = reader.read();
    if (image.isNull())
        return notAPicture();
    return image;
}

struct HttpNetworkImageSource::State {
    State(HttpClient* client, Limits budget, const QString& folder)
        : http(client)
        , limits(budget)
    {
        if (!folder.isEmpty())
            disk = std::make_unique<DiskFileCache>(*client, folder);
    }

    struct Entry {
        QString url;
        QImage image;
    };

    HttpClient* http;
    Limits limits;
    std::unique_ptr<DiskFileCache> disk;
    QHash<QString, Entry> cache {};
    // Least recently used first.
    QList<QString> order {};
    // The sum of sizeInBytes() over `cache`. store() and remove() keep it in step with `cache` and
    // `order`, which hold the same keys.
    qsizetype bytes = 0;
    QHash<QString, std::shared_ptr<SingleFlight<Outcome<QByteArray>>>> flights;
    // Counts evictions per address, so a download that started before one is not kept.
    QHash<QString, quint64> generation;

    void touch(const QString& key)
    {
        order.removeOne(key);
        order.append(key);
    }
    void remove(const QString& key)
    {
        const auto found = cache.find(key);
        if (found == cache.end())
            return;
        bytes -= found->image.sizeInBytes();
        cache.erase(found);
        order.removeOne(key);
    }
    void store(const QString& key, const QString& url, const QImage& image)
    {
        // Drops an earlier entry under this key first, or its bytes would be counted twice and its
        // key listed twice.
        remove(key);
        // A picture larger than the whole budget is not kept, since making room for it would empty
        // the cache in vain.
        if (image.sizeInBytes() > limits.maxBytes || limits.maxImages < 1)
            return;
        cache.insert(key, Entry { url, image });
        order.append(key);
        bytes += image.sizeInBytes();
        // The new entry is last in `order` and fits by itself, so the loop stops before reaching
        // it. With room for 50 images, the 51st pushes out the one unused for longest.
        while ((bytes > limits.maxBytes || order.size() > limits.maxImages) && !order.isEmpty())
            remove(order.first());
    }
};

HttpNetworkImageSource::HttpNetworkImageSource(HttpClient& http, Limits limits, QString diskFolder)
    : state_(std::make_shared<State>(&http, limits, diskFolder))
{
}

HttpNetworkImageSource::~HttpNetworkImageSource()
{
    // Downloads still running finish into a state nobody reads any more.
    state_->http = nullptr;
}

QSize HttpNetworkImageSource::decodeSizeFor(QSize original, QSize box, bool vector)
{
    if (!original.isValid() || original.isEmpty() || !box.isValid() || box.isEmpty())
        return original;
    // A 4000 by 3000 picture for a 96 by 96 box becomes 128 by 96: the box is covered and the
    // proportions stay.
    const QSize covering = original.scaled(box, Qt::KeepAspectRatioByExpanding);
    if (vector)
        return covering;
    // 100 by 80 for the same box would need 120 by 96, an enlargement, so the original size is
    // returned.
    if (covering.width() >= original.width() || covering.height() >= original.height())
        return original;
    return covering;
}

QCoro::Task<Outcome<QImage>> HttpNetworkImageSource::load(QString url, QSize decodedSize)
{
    // This copy keeps the state alive across the wait below, even when the source is destroyed
    // meanwhile.
    const std::shared_ptr<State> state = state_;
    const QString key = memoryKey(url, decodedSize);
    if (const auto found = state->cache.constFind(key); found != state->cache.constEnd()) {
        const QImage image = found->image;
        state->touch(key);
        co_return image;
    }
    const QUrl address(url, QUrl::StrictMode);
    if (!DiskFileCache::isFetchable(address))
        co_return Error(QStringLiteral("invalid-url"), QStringLiteral("Not a picture address: ") + url);

    // Read before the wait, so that an evict() during the download shows up as a different number
    // afterwards.
    const quint64 generation = state->generation.value(url);
    std::shared_ptr<SingleFlight<Outcome<QByteArray>>> flight = state->flights.value(url);
    if (!flight) {
        flight = std::make_shared<SingleFlight<Outcome<QByteArray>>>();
        state->flights.insert(url, flight);
    }
    auto operation = [state, url] { return fetch(state, url); };
    const Outcome<QByteArray> bytes = co_await flight->run(operation);
    // Several loads may resume from one flight. The first takes it out, and by then a later load
    // may have put a new flight under the address, which the pointer comparison leaves alone.
    if (!flight->isPending() && state->flights.value(url) == flight)
        state->flights.remove(url);
    if (!bytes.ok())
        co_return bytes.error();

    Outcome<QImage> image = HttpNetworkImageSource::decode(bytes.value(), decodedSize);
    // False when the source is gone or the address was evicted during the wait. The caller still
    // gets the picture, but it is not stored.
    const bool current = state->http && state->generation.value(url) == generation;
    if (!image.ok()) {
        // A kept answer that is no picture would otherwise stand in for the picture for good.
        if (state->disk && current)
            state->disk->evict(address);
        co_return image;
    }
    if (current)
        state->store(key, url, image.value());
    co_return image;
}

QCoro::Task<Outcome<QByteArray>> HttpNetworkImageSource::loadBytes(QString url)
{
    const QUrl address(url, QUrl::StrictMode);
    if (!DiskFileCache::isFetchable(address))
        co_return Error(QStringLiteral("invalid-url"), QStringLiteral("Not a picture address: ") + url);
    // Goes past the decoded pictures and the shared flights, so two calls at once each run their
    // own fetch().
    const std::shared_ptr<State> state = state_;
    QCoro::Task<Outcome<QByteArray>> fetched = fetch(state, url);
    co_return co_await std::move(fetched);
}

// Static, with its parameters by value: the coroutine owns all it needs and does not touch the
// source object after a wait.
QCoro::Task<Outcome<QByteArray>> HttpNetworkImageSource::fetch(std::shared_ptr<State> state, QString url)
{
    if (!state->http)
        co_return Error(QStringLiteral("cancelled"), QStringLiteral("The picture source is gone"));
    const QUrl address(url, QUrl::StrictMode);
    const quint64 generation = state->generation.value(url);
    if (state->disk) {
        QCoro::Task<Outcome<QString>> kept = state->disk->fetch(address);
        const Outcome<QString> path = co_await std::move(kept);
        if (!path.ok())
            co_return path.error();
        QFile file(path.value());
        if (!file.open(QIODevice::ReadOnly))
            co_return Error(QStringLiteral("io"), QStringLiteral("The kept picture cannot be read"));
        QByteArray bytes = file.readAll();
        // Evicted while it downloaded: the file may hold the older picture.
        if (state->generation.value(url) != generation && state->disk)
            state->disk->evict(address);
        co_return bytes;
    }
    QCoro::Task<Outcome<HttpReply>> download = state->http->get(address);
    const Outcome<HttpReply> reply = co_await std::move(download);
    if (!reply.ok())
        co_return reply.error();
    const int status = reply.value().status;
    // An answer such as 404 arrives as a reply with a body, which must not be passed on as picture
    // bytes.
    if (status < 200 || status > 299) {
        co_return Error(QStringLiteral("http-%1").arg(status),
            QStringLiteral("The picture could not be loaded (HTTP %1)").arg(status));
    }
    co_return reply.value().body;
}

void HttpNetworkImageSource::evict(const QString& url)
{
    // Keys are collected first because remove() erases from the map this loop walks.
    QStringList keys;
    for (auto it = state_->cache.cbegin(); it != state_->cache.cend(); ++it) {
        if (it->url == url)
            keys << it.key();
    }
    for (const QString& key : keys)
        state_->remove(key);
    // Raised even when nothing is cached, since a download may be running. An address not evicted
    // before goes from 0 to 1.
    ++state_->generation[url];
    if (state_->disk)
        state_->disk->evict(QUrl(url, QUrl::StrictMode));
}

bool HttpNetworkImageSource::isCached(const QString& url) const
{
    // Searches the entries, as one address can be stored under several size keys. It leaves the
    // order of use unchanged.
    return std::any_of(
        state_->cache.cbegin(), state_->cache.cend(), [&url](const State::Entry& e) { return e.url == url; });
}

bool HttpNetworkImageSource::isOnDisk(const QString& url) const
{
    return state_->disk && state_->disk->contains(QUrl(url, QUrl::StrictMode));
}

qsizetype HttpNetworkImageSource::cachedBytes() const
{
    return state_->bytes;
}

int HttpNetworkImageSource::cachedImages() const
{
    return int(state_->cache.size());
}

const HttpNetworkImageSource::Limits& HttpNetworkImageSource::limits() const
{
    return state_->limits;
}

} // namespace zentavo
