#pragma once

#include "widgets/media/video_player.h"

#include <memory>

class QMediaPlayer;

namespace zentavo {

class DiskFileCache;

// The program's video player: fetches the file into the disk cache (so a video shown once
// plays again without a download) and plays the kept file with Qt Multimedia. It lives in a
// module of its own that the program loads for the first video, so the media framework (and
// the sound server's and codecs' libraries behind it) is not loaded before.
class QtVideoPlayer : public VideoPlayer {
    Q_OBJECT

public:
    QtVideoPlayer(QUrl url, std::shared_ptr<DiskFileCache> cache);
    ~QtVideoPlayer() override;

    void setLooping(bool looping) override;
    void play() override;
    void pause() override;
    bool isPlaying() const override;
    QWidget* createView() override;

    // The kept file is ready: hand it to Qt Multimedia.
    void fileFetched(const Outcome<QString>& path);

protected:
    void startPreparing() override;
    void releaseResources() override;

private:
    QUrl url_;
    std::shared_ptr<DiskFileCache> cache_;
    QMediaPlayer* player_ = nullptr;
};

} // namespace zentavo

// The module's entry point: a new player for `url` keeping its file in `cache` (may be null).
extern "C" Q_DECL_EXPORT zentavo::VideoPlayer* zentavo_create_video_player(
    const QUrl& url, const std::shared_ptr<zentavo::DiskFileCache>& cache);
