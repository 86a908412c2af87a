#include "widgets/media/qt_video_player_factory.h"

#include "services/disk_file_cache.h"
#include "widgets/media/qt_video_player.h"

namespace zentavo {

QtVideoPlayerFactory::QtVideoPlayerFactory(HttpClient& http, const QString& folder)
    : cache_(folder.isEmpty() ? nullptr : std::make_shared<DiskFileCache>(http, folder))
{
    VideoPlayer::setFactory(
        [cache = cache_](const QUrl& url) { return std::make_shared<QtVideoPlayer>(url, cache); });
}

QtVideoPlayerFactory::~QtVideoPlayerFactory()
{
    VideoPlayer::setFactory({});
}

} // namespace zentavo
