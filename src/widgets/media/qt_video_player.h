#pragma once

#include "widgets/media/video_player.h"

#include <memory>

class QMediaPlayer;

namespace zentavo {

class DiskFileCache;

// The program's video player: fetches the file into the disk cache (so a video shown once
// plays again without a download) and plays the kept file with Qt Multimedia.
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
