/*
 * Registers a maker of video players whose code comes from a loadable library, looked up when a
 * player is wanted; the players it makes are handed one shared disk cache.
 */
#include "widgets/media/qt_video_player_factory.h"

#include "foundation/log_service.h"
#include "services/disk_file_cache.h"
#include "widgets/media/video_player.h"
#include "widgets/platform/loadable_module.h"

namespace zentavo {

namespace {

using CreatePlayer = VideoPlayer* (*)(const QUrl&, const std::shared_ptr<DiskFileCache>&);

LoadableModule& playerModule()
{
    static LoadableModule module(
        QStringLiteral("libzentavo_video_multimedia.so"), QByteArrayLiteral("zentavo_create_video_player"));
    return module;
}

} // namespace

// With an empty folder there is no cache, and the create function receives a null pointer.
QtVideoPlayerFactory::QtVideoPlayerFactory(HttpClient& http, const QString& folder)
    : cache_(folder.isEmpty() ? nullptr : std::make_shared<DiskFileCache>(http, folder))
{
    // The lambda holds its own share of the cache and does not refer to this object.
    VideoPlayer::setFactory([cache = cache_](const QUrl& url) -> std::shared_ptr<VideoPlayer> {
        QString error;
        const auto create = reinterpret_cast<CreatePlayer>(playerModule().entry(&error));
        if (!create) {
            LogService::instance().warnN(QStringLiteral("Videos cannot be played: ") + error);
            return nullptr;
        }
        // The library returns a plain pointer, which is owned from here on.
        return std::shared_ptr<VideoPlayer>(create(url, cache));
    });
}

QtVideoPlayerFactory::~QtVideoPlayerFactory()
{
    VideoPlayer::setFactory({});
}

} // namespace zentavo
