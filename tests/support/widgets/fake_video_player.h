#pragma once

#include "widgets/media/video_player.h"

#include <QList>
#include <QUrl>

#include <memory>

namespace zentavo {

// A VideoPlayer whose preparation ends when the test says so; it records the looping flag,
// plays, pauses and its release. FakeVideoPlayers, installed as the factory for its lifetime,
// keeps every player it made.
class FakeVideoPlayer : public VideoPlayer {
    Q_OBJECT

public:
    explicit FakeVideoPlayer(QUrl url);
    ~FakeVideoPlayer() override;

    void succeed() { finishPreparing(Outcome<void>::success()); }
    void fail() { finishPreparing(Error(QStringLiteral("invalid-media"), QStringLiteral("Not a video"))); }

    void setLooping(bool looping) override { looping_ = looping; }
    void play() override;
    void pause() override;
    bool isPlaying() const override { return playing_; }
    QWidget* createView() override;

    QUrl url;
    bool looping() const { return looping_; }
    bool preparing() const { return preparing_; }
    int plays = 0;
    int pauses = 0;

protected:
    void startPreparing() override { preparing_ = true; }
    void releaseResources() override { playing_ = false; }

private:
    bool looping_ = false;
    bool playing_ = false;
    bool preparing_ = false;
};

class FakeVideoPlayers {
public:
    FakeVideoPlayers();
    ~FakeVideoPlayers();
    FakeVideoPlayers(const FakeVideoPlayers&) = delete;
    FakeVideoPlayers& operator=(const FakeVideoPlayers&) = delete;

    FakeVideoPlayer* last() const { return made.isEmpty() ? nullptr : made.last().get(); }

    QList<std::shared_ptr<FakeVideoPlayer>> made;
};

} // namespace zentavo
