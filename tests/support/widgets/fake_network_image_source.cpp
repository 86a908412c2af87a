/*
 * Serves images and files from tables in memory and takes the place of the shared source while it
 * lives. Every request is logged before anything else, so wasAsked() is true even for one that
 * fails or still waits. A held image load stops at the gate until release() opens it.
 */
#include "support/widgets/fake_network_image_source.h"

#include <algorithm>

namespace zentavo {

FakeNetworkImageSource::FakeNetworkImageSource()
{
    NetworkImageSource::setShared(this);
}

FakeNetworkImageSource::~FakeNetworkImageSource()
{
    if (NetworkImageSource::shared() == this)
        NetworkImageSource::setShared(nullptr);
}

void FakeNetworkImageSource::answer(const QString& url, const QColor& colour, QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    pictures_.insert(url, image);
}

void FakeNetworkImageSource::answer(const QString& url, const QImage& image)
{
    pictures_.insert(url, image);
}

bool FakeNetworkImageSource::wasAsked(const QString& url) const
{
    return std::any_of(loads.cbegin(), loads.cend(), [&url](const Load& load) { return load.url == url; });
}

void FakeNetworkImageSource::release()
{
    // Cleared before the gate opens, so a load begun by a resumed waiter is not held.
    hold = false;
    // A fresh gate for later holds; the old one lets its waiters go.
    std::unique_ptr<Gate> opened = std::exchange(gate_, std::make_unique<Gate>());
    opened->open();
}

QCoro::Task<Outcome<QImage>> FakeNetworkImageSource::load(QString url, QSize decodedSize)
{
    loads << Load { url, decodedSize };
    if (hold) {
        Gate* gate = gate_.get();
        co_await gate->passage();
    }
    // Looked up after the wait, so a picture answered during the hold is still found.
    const auto found = pictures_.constFind(url);
    if (found == pictures_.constEnd())
        co_return Error(QStringLiteral("http-404"), QStringLiteral("Not found"));
    co_return *found;
}

QCoro::Task<Outcome<QByteArray>> FakeNetworkImageSource::loadBytes(QString url)
{
    // hold is not looked at here: file requests are answered at once.
    loads << Load { url, QSize() };
    const auto found = files.constFind(url);
    if (found == files.constEnd())
        co_return Error(QStringLiteral("unsupported"), QStringLiteral("No file at ") + url);
    co_return *found;
}

} // namespace zentavo
