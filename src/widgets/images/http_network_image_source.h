#pragma once

#include "widgets/images/network_image_source.h"

#include <QUrl>

#include <memory>

namespace zentavo {

class HttpClient;

// Network pictures fetched with GET over the program's HTTP client. Two layers keep them:
// the fetched files in a folder of the cache folder (when one is given), so a picture shown
// once is read from disk after a restart without a request, and the decoded pictures in
// memory, least recently used first out beyond the byte and count limits. Concurrent loads of
// one address share one request, whatever size each asks for; a failure is not kept, so the
// next load asks again. Only http and https addresses are loaded: the addresses come from
// stored data, and another scheme could make the network layer read a local file.
class HttpNetworkImageSource : public NetworkImageSource {
public:
    struct Limits {
        qsizetype maxBytes = 0;
        int maxImages = 0;
    };
    // The limits the program sets at start-up.
    static constexpr Limits startupLimits { 52'428'800, 50 };

    // Without `diskFolder` the pictures are kept in memory only.
    explicit HttpNetworkImageSource(HttpClient& http, Limits limits = startupLimits, QString diskFolder = {});
    ~HttpNetworkImageSource() override;
    HttpNetworkImageSource(const HttpNetworkImageSource&) = delete;
    HttpNetworkImageSource& operator=(const HttpNetworkImageSource&) = delete;

    using NetworkImageSource::load;
    [[nodiscard]] QCoro::Task<Outcome<QImage>> load(QString url, QSize decodedSize) override;
    // The picture's file as it came, for animations; kept on disk like any other.
    [[nodiscard]] QCoro::Task<Outcome<QByteArray>> loadBytes(QString url) override;
    // Clears the address from memory and from disk.
    void evict(const QString& url) override;

    // Whether a decoded picture of the address (at any size) is in memory.
    bool isCached(const QString& url) const;
    // Whether the fetched file of the address is on disk.
    bool isOnDisk(const QString& url) const;
    qsizetype cachedBytes() const;
    int cachedImages() const;
    const Limits& limits() const;

    // The size a picture of `original` size is decoded at to cover `box`: never larger than
    // the original (vector pictures excepted, which are drawn at any size).
    static QSize decodeSizeFor(QSize original, QSize box, bool vector);
    // The picture in `bytes`, decoded to cover `box` (whole for an empty box).
    static Outcome<QImage> decode(const QByteArray& bytes, QSize box);

private:
    struct State;
    static QCoro::Task<Outcome<QByteArray>> fetch(std::shared_ptr<State> state, QString url);

    std::shared_ptr<State> state_;
};

} // namespace zentavo
