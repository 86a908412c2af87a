/*
 * Loads pictures over HTTP and keeps decoded ones in a cache limited by bytes, dropping the least
 * recently used first. load() answers from the cache or goes through a per-address flight to
 * download(), which fetches, decodes and stores. Everything lives in a shared State that running
 * coroutines hold too, so they can finish after the source is destroyed.
 */
#include "widgets/http_network_image_source.h"

#include "cloud/http_client.h"
#include "foundation/single_flight.h"

#include <QHash>
#include <QList>
#include <QUrl>

namespace zentavo {

struct HttpNetworkImageSource::State {
    State(HttpClient* client, qsizetype budget)
        : http(client)
        , maxBytes(budget)
    {
    }

    // Borrowed, not owned; null once the source is gone, which stops new requests and caching.
    HttpClient* http;
    qsizetype maxBytes;
    QHash<QString, QImage> cache {};
    // Least recently used first.
    QList<QString> order {};
    // Equals the summed sizeInBytes() of the cached images. cache, order and this total must
    // change together, and order holds each cached address once.
    qsizetype bytes = 0;
    QHash<QString, std::shared_ptr<SingleFlight<Outcome<QImage>>>> flights;
    // Counts evictions per address, so a download that started before one is not cached.
    QHash<QString, quint64> generation;

    void touch(const QString& url)
    {
        order.removeOne(url);
        order.append(url);
    }
    void remove(const QString& url)
    {
        const auto found = cache.find(url);
        if (found == cache.end())
            return;
        bytes -= found->sizeInBytes();
        cache.erase(found);
        order.removeOne(url);
    }
    void store(const QString& url, const QImage& image)
    {
        // Removing the old entry first keeps its bytes from being counted twice. An image over the
        // whole budget is then not cached, and the old one is gone as well.
        remove(url);
        if (image.sizeInBytes() > maxBytes)
            return;
        cache.insert(url, image);
        order.append(url);
        bytes += image.sizeInBytes();
        // With a budget of 100 and images of 60 and 30, adding 20 makes 110; dropping the oldest,
        // 60, leaves 50.
        while (bytes > maxBytes && !order.isEmpty())
            remove(order.first());
    }
};

HttpNetworkImageSource::HttpNetworkImageSource(HttpClient& http, qsizetype maxCacheBytes)
    : state_(std::make_shared<State>(&http, maxCacheBytes))
{
}

HttpNetworkImageSource::~HttpNetworkImageSource()
{
    // Downloads still running finish into a state nobody reads any more.
    state_->http = nullptr;
}

QCoro::Task<Outcome<QImage>> HttpNetworkImageSource::load(QString url)
{
    // Keeps the state alive across the wait below, where this object may be destroyed.
    const std::shared_ptr<State> state = state_;
    if (const auto found = state->cache.constFind(url); found != state->cache.constEnd()) {
        const QImage image = *found;
        state->touch(url);
        co_return image;
    }
    std::shared_ptr<SingleFlight<Outcome<QImage>>> flight = state->flights.value(url);
    if (!flight) {
        flight = std::make_shared<SingleFlight<Outcome<QImage>>>();
        state->flights.insert(url, flight);
    }
    auto operation = [state, url] { return download(state, url); };
    Outcome<QImage> outcome = co_await flight->run(operation);
    // Several loads can resume from one flight, and a newer flight may already be registered for
    // the address; the comparison keeps a late one from removing it.
    if (!flight->isPending() && state->flights.value(url) == flight)
        state->flights.remove(url);
    co_return outcome;
}

QCoro::Task<Outcome<QImage>> HttpNetworkImageSource::download(std::shared_ptr<State> state, QString url)
{
    // Read before the wait: if evict() raises it from 0 to 1 meanwhile, the caller still gets the
    // image but it is not stored.
    const quint64 generation = state->generation.value(url);
    const Outcome<QByteArray> bytes = co_await fetch(state, url);
    if (!bytes.ok())
        co_return bytes.error();
    QImage image = QImage::fromData(bytes.value());
    if (image.isNull())
        co_return Error(QStringLiteral("image-format"), QStringLiteral("The answer is not a picture"));
    if (state->http && state->generation.value(url) == generation)
        state->store(url, image);
    co_return image;
}

// Goes straight to the network, past both the cache and the flights.
QCoro::Task<Outcome<QByteArray>> HttpNetworkImageSource::loadBytes(QString url)
{
    co_return co_await fetch(state_, url);
}

QCoro::Task<Outcome<QByteArray>> HttpNetworkImageSource::fetch(std::shared_ptr<State> state, QString url)
{
    const QUrl address(url, QUrl::StrictMode);
    // A relative address such as "pics/a.png" parses as valid, so the missing scheme is tested
    // separately.
    if (!address.isValid() || address.scheme().isEmpty())
        co_return Error(QStringLiteral("invalid-url"), QStringLiteral("Not a picture address: ") + url);
    if (!state->http)
        co_return Error(QStringLiteral("cancelled"), QStringLiteral("The picture source is gone"));
    const Outcome<HttpReply> reply = co_await state->http->get(address);
    if (!reply.ok())
        co_return reply.error();
    const int status = reply.value().status;
    // Any 2xx passes, even with an empty body; load() then fails at decoding with image-format.
    if (status < 200 || status > 299) {
        co_return Error(QStringLiteral("http-%1").arg(status),
            QStringLiteral("The picture could not be loaded (HTTP %1)").arg(status));
    }
    co_return reply.value().body;
}

void HttpNetworkImageSource::evict(const QString& url)
{
    state_->remove(url);
    // Raised even when nothing was cached, since a download may be under way.
    ++state_->generation[url];
}

bool HttpNetworkImageSource::isCached(const QString& url) const
{
    return state_->cache.contains(url);
}

qsizetype HttpNetworkImageSource::cachedBytes() const
{
    return state_->bytes;
}

} // namespace zentavo
