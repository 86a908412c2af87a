/*
 * Holds the installed player factory and the one-time preparation that concrete players share: the
 * first prepare() starts the work, its callers wait in a list, and the first outcome, a release
 * included, resumes them all.
 */
#include "widgets/media/video_player.h"

#include <utility>

namespace zentavo {

namespace {

VideoPlayer::Factory& installedFactory()
{
    static VideoPlayer::Factory factory;
    return factory;
}

} // namespace

void VideoPlayer::setFactory(Factory factory)
{
    installedFactory() = std::move(factory);
}

std::shared_ptr<VideoPlayer> VideoPlayer::make(const QUrl& url)
{
    const Factory& factory = installedFactory();
    return factory ? factory(url) : nullptr;
}

VideoPlayer::~VideoPlayer() = default;

QCoro::Task<Outcome<void>> VideoPlayer::prepare()
{
    // A player released beforehand already has an outcome, so nothing is started for it.
    if (!started_ && !outcome_) {
        started_ = true;
        startPreparing();
    }
    // If the work ended within startPreparing(), this does not suspend.
    co_await Wait { this };
    co_return *outcome_;
}

void VideoPlayer::release()
{
    if (released_)
        return;
    released_ = true;
    releaseResources();
    finishPreparing(Error(QStringLiteral("released"), QStringLiteral("The player was released")));
}

void VideoPlayer::finishPreparing(const Outcome<void>& outcome)
{
    if (outcome_)
        return;
    outcome_ = outcome;
    // The list is emptied before anyone is resumed, so a resumed coroutine can neither change the
    // list being walked nor be resumed twice.
    for (std::coroutine_handle<> waiter : std::exchange(waiters_, {}))
        waiter.resume();
}

} // namespace zentavo

#include "moc_video_player.cpp"
