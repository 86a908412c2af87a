#pragma once

#include "widgets/network_image_source.h"

#include <memory>

namespace zentavo {

class HttpClient;

// Network pictures fetched with GET over the program's HTTP client and kept decoded in memory,
// least recently used first out beyond the byte budget. Concurrent loads of one address share
// one request; a failure is not cached, so the next load asks again.
class HttpNetworkImageSource : public NetworkImageSource {
public:
    static constexpr qsizetype defaultCacheBytes = 64 * 1024 * 1024;

    explicit HttpNetworkImageSource(HttpClient& http, qsizetype maxCacheBytes = defaultCacheBytes);
    ~HttpNetworkImageSource() override;
    HttpNetworkImageSource(const HttpNetworkImageSource&) = delete;
    HttpNetworkImageSource& operator=(const HttpNetworkImageSource&) = delete;

    [[nodiscard]] QCoro::Task<Outcome<QImage>> load(QString url) override;
    // Fetched each time, not kept: only animations ask for it.
    [[nodiscard]] QCoro::Task<Outcome<QByteArray>> loadBytes(QString url) override;
    void evict(const QString& url) override;

    bool isCached(const QString& url) const;
    qsizetype cachedBytes() const;

private:
    struct State;
    static QCoro::Task<Outcome<QImage>> download(std::shared_ptr<State> state, QString url);
    static QCoro::Task<Outcome<QByteArray>> fetch(std::shared_ptr<State> state, QString url);

    std::shared_ptr<State> state_;
};

} // namespace zentavo
