#pragma once

#include "foundation/outcome.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QUrl>

#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace zentavo {

// A video at a download address, played in a view of its own. The program's player fetches
// the file into the disk cache first and plays it with Qt Multimedia; tests install a fake.
// The media view owns its player and releases it when it goes, even while it prepares.
class VideoPlayer : public QObject {
    Q_OBJECT

public:
    using Factory = std::function<std::shared_ptr<VideoPlayer>(const QUrl& url)>;

    // The player the media views make for an address; none shows the videos' load error.
    static void setFactory(Factory factory);
    static std::shared_ptr<VideoPlayer> make(const QUrl& url);

    ~VideoPlayer() override;

    // Starts preparing (once) and completes when the video is ready to play or cannot be;
    // a release first completes it with "released".
    [[nodiscard]] QCoro::Task<Outcome<void>> prepare();
    bool isReady() const { return outcome_ && outcome_->ok(); }
    bool isReleased() const { return released_; }
    // Stops and frees what the player holds; nothing plays afterwards.
    void release();

    virtual void setLooping(bool looping) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual bool isPlaying() const = 0;
    // The surface the frames are drawn on, made once; the caller takes it over.
    virtual QWidget* createView() = 0;

Q_SIGNALS:
    void playingChanged(bool playing);

protected:
    VideoPlayer() = default;

    virtual void startPreparing() = 0;
    virtual void releaseResources() = 0;
    // Ends the preparation; later calls are ignored.
    void finishPreparing(const Outcome<void>& outcome);

private:
    struct Wait {
        VideoPlayer* player;
        bool await_ready() const noexcept { return player->outcome_.has_value(); }
        void await_suspend(std::coroutine_handle<> waiter) { player->waiters_.push_back(waiter); }
        void await_resume() const noexcept { }
    };

    bool started_ = false;
    bool released_ = false;
    std::optional<Outcome<void>> outcome_;
    std::vector<std::coroutine_handle<>> waiters_;
};

} // namespace zentavo
