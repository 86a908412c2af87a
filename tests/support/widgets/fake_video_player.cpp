/*
 * Simulates playback with flags and counters and an empty widget as the view; play() and pause()
 * signal on each call, even when the state stays the same.
 */
#include "support/widgets/fake_video_player.h"

#include <QWidget>

namespace zentavo {

FakeVideoPlayer::FakeVideoPlayer(QUrl address)
    : url(std::move(address))
{
}

FakeVideoPlayer::~FakeVideoPlayer()
{
    // Done here because a virtual call from the base destructor would no longer reach this class's
    // overrides.
    release();
}

void FakeVideoPlayer::play()
{
    ++plays;
    playing_ = true;
    Q_EMIT playingChanged(true);
}

void FakeVideoPlayer::pause()
{
    ++pauses;
    playing_ = false;
    Q_EMIT playingChanged(false);
}

QWidget* FakeVideoPlayer::createView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("fake_video_view"));
    return view;
}

FakeVideoPlayers::FakeVideoPlayers()
{
    VideoPlayer::setFactory([this](const QUrl& url) {
        auto player = std::make_shared<FakeVideoPlayer>(url);
        made << player;
        return player;
    });
}

FakeVideoPlayers::~FakeVideoPlayers()
{
    VideoPlayer::setFactory({});
}

} // namespace zentavo
