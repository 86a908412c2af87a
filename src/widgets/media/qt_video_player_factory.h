#pragma once

#include <QString>

#include <memory>

namespace zentavo {

class DiskFileCache;
class HttpClient;

// Installs the program's video player for the media views while it lives; the fetched videos
// are kept in a folder of the cache folder, which the start-up guard empties. The player's
// module is loaded for the first video; where it cannot be, the views show their load error.
class QtVideoPlayerFactory {
public:
    QtVideoPlayerFactory(HttpClient& http, const QString& folder);
    ~QtVideoPlayerFactory();
    QtVideoPlayerFactory(const QtVideoPlayerFactory&) = delete;
    QtVideoPlayerFactory& operator=(const QtVideoPlayerFactory&) = delete;

private:
    std::shared_ptr<DiskFileCache> cache_;
};

} // namespace zentavo
