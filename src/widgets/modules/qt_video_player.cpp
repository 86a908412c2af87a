#include "widgets/modules/qt_video_player.h"

#include "services/disk_file_cache.h"

#include "widgets/images/image_painting.h"

#include <QMediaPlayer>
#include <QPainter>
#include <QPointer>
#include <QVideoFrame>
#include <QVideoSink>
#include <QWidget>

namespace zentavo {

namespace {

// The frames drawn by the widget itself rather than in a native video window, so the kit's
// popups and toasts stay above the video and the view works on every platform plug-in. The
// square is filled: the video keeps its proportions and its overflow is cut off.
class VideoFrameView : public QWidget {
public:
    VideoFrameView()
        : sink_(new QVideoSink(this))
    {
        setObjectName(QStringLiteral("video_frame_view"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(sink_, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
            frame_ = frame.toImage();
            update();
        });
    }

    QVideoSink* sink() const { return sink_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (frame_.isNull())
            return;
        QPainter p(this);
        ImagePainting::drawCover(p, QRectF(rect()), frame_);
    }

private:
    QVideoSink* sink_;
    QImage frame_;
};

QCoro::Task<void> fetchVideoFile(
    QPointer<QtVideoPlayer> player, std::shared_ptr<DiskFileCache> cache, QUrl url)
{
    QCoro::Task<Outcome<QString>> fetching = cache->fetch(url);
    const Outcome<QString> path = co_await std::move(fetching);
    if (player)
        player->fileFetched(path);
}

} // namespace

QtVideoPlayer::QtVideoPlayer(QUrl url, std::shared_ptr<DiskFileCache> cache)
    : url_(std::move(url))
    , cache_(std::move(cache))
    , player_(new QMediaPlayer(this))
{
    connect(player_, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState state) {
        Q_EMIT playingChanged(state == QMediaPlayer::PlayingState);
    });
    connect(player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia)
            finishPreparing(Outcome<void>::success());
        else if (status == QMediaPlayer::InvalidMedia)
            finishPreparing(
                Error(QStringLiteral("invalid-media"), QStringLiteral("The video cannot be played")));
    });
    connect(player_, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString& message) {
        finishPreparing(Error(QStringLiteral("media-error"), message));
    });
}

QtVideoPlayer::~QtVideoPlayer()
{
    release();
}

void QtVideoPlayer::startPreparing()
{
    if (!cache_) {
        finishPreparing(Error(QStringLiteral("no-cache"), QStringLiteral("No folder to keep videos in")));
        return;
    }
    fetchVideoFile(this, cache_, url_);
}

void QtVideoPlayer::fileFetched(const Outcome<QString>& path)
{
    if (isReleased())
        return;
    if (!path.ok()) {
        finishPreparing(path.error());
        return;
    }
    player_->setSource(QUrl::fromLocalFile(path.value()));
}

void QtVideoPlayer::releaseResources()
{
    if (!player_)
        return;
    player_->stop();
    player_->setSource(QUrl());
}

void QtVideoPlayer::setLooping(bool looping)
{
    player_->setLoops(looping ? QMediaPlayer::Infinite : 1);
}

void QtVideoPlayer::play()
{
    if (!isReleased())
        player_->play();
}

void QtVideoPlayer::pause()
{
    if (!isReleased())
        player_->pause();
}

bool QtVideoPlayer::isPlaying() const
{
    return player_->playbackState() == QMediaPlayer::PlayingState;
}

QWidget* QtVideoPlayer::createView()
{
    auto* view = new VideoFrameView;
    player_->setVideoSink(view->sink());
    return view;
}

} // namespace zentavo

zentavo::VideoPlayer* zentavo_create_video_player(
    const QUrl& url, const std::shared_ptr<zentavo::DiskFileCache>& cache)
{
    return new zentavo::QtVideoPlayer(url, cache);
}

#include "moc_qt_video_player.cpp"
